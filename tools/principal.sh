#!/usr/bin/env bash
# Builds Wyx, installs Wyx.vst3 into ~/.vst3 and processes a generated signal
# through the installed plug-in in the test host.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
bash "$racine/tools/construire.sh"

bundle="$racine/build/Wyx_artefacts/Release/VST3/Wyx.vst3"
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/Wyx.vst3"
cp -r "$bundle" "$HOME/.vst3/"
echo "installed $HOME/.vst3/Wyx.vst3"

hote="$racine/build/tools/wyx-hote"
"$hote" info "$HOME/.vst3/Wyx.vst3" --frequence 48000
"$hote" traiter "$HOME/.vst3/Wyx.vst3" --signal sinus:440:-18:3 --frequence 48000 \
    --sortie "$racine/build/wyx-demo.wav" entree=Mic gainMicro=60 gainGrave=4 passeHaut=1
