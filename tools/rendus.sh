#!/usr/bin/env bash
# Writes the reference pictures of the editor's renders again
# (tests/editor/rendus/*.png) from the current code. Look at them before committing.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
bash "$racine/tools/construire.sh"
WYX_RECRIRE_RENDUS=1 "$racine/build/tests/wyx-tests" --gtest_filter="${1:-*Rendu*}"
echo "written: $racine/tests/editor/rendus"
