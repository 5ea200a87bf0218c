#!/usr/bin/env bash
# Runs a command inside a headless X session of its own, as the real-window
# tests need it: Xvfb on a free display, a window manager (the framework's
# windows need one), and an XSETTINGS daemon serving the desktop theme that
# dark mode follows. Everything is stopped when the command ends.
#
#   tools/session-x.sh command [arguments...]
#
# The command gets DISPLAY, WYX_XSETTINGS (the daemon's settings file: edit
# it, then send the daemon SIGHUP) and WYX_XSETTINGS_PID.
set -euo pipefail

for programme in Xvfb openbox xsettingsd xdotool; do
    command -v "$programme" > /dev/null || { echo "session-x: $programme is missing (tools/installer.sh installs it)" >&2; exit 1; }
done

dossier=$(mktemp -d "${TMPDIR:-/tmp}/wyx-x.XXXXXX")
pids=()
arreter() {
    for (( i=${#pids[@]}-1; i>=0; i-- )); do
        kill "${pids[$i]}" 2> /dev/null || true
    done
    for pid in "${pids[@]}"; do
        wait "$pid" 2> /dev/null || true
    done
    rm -rf "$dossier"
}
trap arreter EXIT
trap 'exit 130' INT TERM

# Xvfb picks a free display itself and writes its number once it accepts
# connections. The screen is tall enough for the editor at twice its size
# (1440 x 1600), whose screenshots must see all of it.
mkfifo "$dossier/numero"
Xvfb -displayfd 3 -screen 0 1920x1700x24 -noreset -nolisten tcp 3> "$dossier/numero" > "$dossier/xvfb.log" 2>&1 &
pids+=($!)
numero=""
read -r -t 20 numero < "$dossier/numero" || true
if [ -z "$numero" ]; then
    echo "session-x: Xvfb did not start:" >&2
    cat "$dossier/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$numero"

# The window manager says when it manages the screen.
openbox --startup "touch $dossier/gestionnaire-pret" > "$dossier/openbox.log" 2>&1 &
pids+=($!)

# The scale is served too, as desktops do: without it the framework asks
# gsettings in a child process, forked from the many threads of a host, whose
# allocations between fork and exec can deadlock for ever in a sanitizer
# build.
export WYX_XSETTINGS="$dossier/xsettingsd.conf"
printf '%s\n' 'Net/ThemeName "Adwaita"' 'Gdk/WindowScalingFactor 1' > "$WYX_XSETTINGS"
xsettingsd -c "$WYX_XSETTINGS" > "$dossier/xsettingsd.log" 2>&1 &
pids+=($!)
export WYX_XSETTINGS_PID=$!

for _ in $(seq 200); do
    [ -e "$dossier/gestionnaire-pret" ] && break
    sleep 0.05
done
if [ ! -e "$dossier/gestionnaire-pret" ]; then
    echo "session-x: the window manager did not start:" >&2
    cat "$dossier/openbox.log" >&2
    exit 1
fi

echo "session-x: DISPLAY=$DISPLAY"
status=0
"$@" || status=$?
exit "$status"
