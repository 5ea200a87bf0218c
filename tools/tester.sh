#!/usr/bin/env bash
# Builds everything and runs every test, headless, in an X session of its own
# (tools/session-x.sh). The real-window tests (named EnFenetre…) share one
# screen and switch the desktop's theme: they run one at a time, after the
# others, while the diagnostic build compiles. Then the diagnostic build's
# runs, and last the Windows build, cross-built and tested under Wine
# (tools/windows.sh).
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
bash "$racine/tools/construire.sh"
cd "$racine/build"
bash "$racine/tools/session-x.sh" ctest -j "$(nproc)" --output-on-failure --timeout 600 -E EnFenetre

# The real-window tests mostly wait, on the plug-in's timers and on the
# window manager: the diagnostic build (AddressSanitizer, the framework's
# assertions and leak counters) compiles meanwhile at the lowest priority,
# in the time they leave. Its own process group is stopped if they fail.
diagnostic="$racine/build-asan"
mkdir -p "$diagnostic"
set -m
nice -n 19 bash "$racine/tools/fuzz.sh" --construire "$diagnostic" > "$diagnostic/construction.log" 2>&1 &
construction=$!
set +m
trap 'kill -- -"$construction" 2> /dev/null || true' EXIT
bash "$racine/tools/session-x.sh" ctest --output-on-failure --timeout 300 -R EnFenetre
if ! wait "$construction"; then
    cat "$diagnostic/construction.log"
    exit 1
fi

# In it, the readers of outside data (frames, JSON, saved states) fuzzed, and
# the editor's lifecycle through the test host.
bash "$racine/tools/fuzz.sh" "$diagnostic"

# The same plug-in, tools and tests for 64-bit Windows, run under Wine.
bash "$racine/tools/windows.sh" "$racine/build-windows"
