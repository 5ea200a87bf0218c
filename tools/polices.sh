#!/usr/bin/env bash
# Makes the tests' own font world in a folder: faces/ holds copies of the faces
# of Debian's fonts-dejavu-core, those the reference pictures were drawn with,
# and nothing else of what the machine has; fonts.conf is a fontconfig
# configuration that offers that folder alone. On Linux the framework reads
# the faces from the folder named by JUCE_FONT_PATH (the tests set it, see
# tests/commun/RenduReference.h); Wine draws with what fontconfig offers
# (FONTCONFIG_FILE, tools/windows.sh).
#
#   tools/polices.sh folder
set -euo pipefail

dossier=$(mkdir -p "$1" && cd "$1" && pwd)
if ! liste=$(dpkg-query -L fonts-dejavu-core 2> /dev/null); then
    echo "polices: fonts-dejavu-core is missing (tools/installer.sh installs it)" >&2
    exit 1
fi
mapfile -t faces < <(grep '\.ttf$' <<< "$liste")
if [ ${#faces[@]} -eq 0 ]; then
    echo "polices: fonts-dejavu-core lists no faces" >&2
    exit 1
fi

# Copies, not links: Wine 8 lists faces reached through a link under names of
# garbage.
rm -rf "$dossier/faces"
mkdir "$dossier/faces"
cp "${faces[@]}" "$dossier/faces/"

cat > "$dossier/fonts.conf" << FIN
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<!-- The tests' faces alone (tools/polices.sh): no folder nor rule of the machine. -->
<fontconfig>
  <dir>$dossier/faces</dir>
  <cachedir>$dossier/cache</cachedir>
</fontconfig>
FIN
