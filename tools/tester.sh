#!/usr/bin/env bash
# Builds everything and runs every test, headless, in an X session of its own
# (tools/session-x.sh). The real-window tests (named EnFenetre…) share one
# screen and switch the desktop's theme: they run one at a time, after the
# others. Then the diagnostic build, and last the Windows build, cross-built
# and tested under Wine (tools/windows.sh).
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
bash "$racine/tools/construire.sh"
cd "$racine/build"
bash "$racine/tools/session-x.sh" bash -c '
    set -e
    ctest -j "$(nproc)" --output-on-failure --timeout 600 -E EnFenetre
    ctest --output-on-failure --timeout 300 -R EnFenetre'

# The diagnostic build (AddressSanitizer, the framework's assertions and
# leak counters): the readers of outside data (frames, JSON, saved states)
# fuzzed, and the editor's lifecycle through the test host.
bash "$racine/tools/fuzz.sh" "$racine/build-asan"

# The same plug-in, tools and tests for 64-bit Windows, run under Wine.
bash "$racine/tools/windows.sh" "$racine/build-windows"
