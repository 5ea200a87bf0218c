#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, or those named on
# the command line; does nothing when they are all present.
set -euo pipefail

paquets=(juce-modules-source cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev
         libbenchmark-dev libebur128-dev libx11-dev xvfb xauth openbox xsettingsd xdotool patch fonts-dejavu-core)
[ $# -gt 0 ] && paquets=("$@")

manquants=()
for p in "${paquets[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || manquants+=("$p")
done

if [ ${#manquants[@]} -eq 0 ]; then
    exit 0
fi

echo "installing: ${manquants[*]}"
sudo_si_besoin=()
[ "$(id -u)" -ne 0 ] && sudo_si_besoin=(sudo)
"${sudo_si_besoin[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo_si_besoin[@]}" apt-get install -y -q --no-install-recommends "${manquants[@]}"
