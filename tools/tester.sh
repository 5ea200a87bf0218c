#!/usr/bin/env bash
# Builds everything and runs every test, headless, in an X session of its own
# (tools/session-x.sh). The real-window tests (named EnFenetre…) share one
# screen and switch the desktop's theme: they run one at a time, after the
# others, while the diagnostic build compiles. Then the diagnostic build's
# runs, while the Windows build compiles, and last the Windows tests, run
# under Wine (tools/windows.sh).
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
bash "$racine/tools/construire.sh"
cd "$racine/build"
bash "$racine/tools/session-x.sh" ctest -j "$(nproc)" --output-on-failure --timeout 600 -E EnFenetre

# Builds in the background at the lowest priority, each in a process group
# of its own (stopped if the run ends first), its output in its folder's
# construction.log, shown if it fails.
groupes=()
trap 'for g in "${groupes[@]}"; do kill -- -"$g" 2> /dev/null || true; done' EXIT
construire_en_fond()
{
    mkdir -p "$2"
    set -m
    nice -n 19 bash "$1" --construire "$2" > "$2/construction.log" 2>&1 &
    set +m
    groupes+=("$!")
}
attendre_construction()
{
    wait "${groupes[-1]}" || { cat "$1/construction.log"; exit 1; }
}

# The real-window tests mostly wait, on the plug-in's timers and on the
# window manager: the diagnostic build (AddressSanitizer, the framework's
# assertions and leak counters) compiles meanwhile.
construire_en_fond "$racine/tools/fuzz.sh" "$racine/build-asan"
bash "$racine/tools/session-x.sh" ctest --output-on-failure --timeout 300 -R EnFenetre
attendre_construction "$racine/build-asan"

# In it, the readers of outside data (frames, JSON, saved states) fuzzed,
# one core's work, and the editor's lifecycle through the test host, while
# the same plug-in, tools and tests compile for 64-bit Windows.
construire_en_fond "$racine/tools/windows.sh" "$racine/build-windows"
bash "$racine/tools/fuzz.sh" "$racine/build-asan"
attendre_construction "$racine/build-windows"

# The Windows tests, run under Wine.
bash "$racine/tools/windows.sh" "$racine/build-windows"
