#!/usr/bin/env bash
# The diagnostic build: the tests it runs, the plug-in and the tools built with
# WYX_ASAN=ON (AddressSanitizer, and the framework's assertions and leak
# counters kept) in a build directory of their own. In it, fuzzes the readers
# of outside data (frames, JSON messages with "regler", saved states) over
# WYX_FUZZ_ESSAIS inputs each (100000 by default; WYX_FUZZ_GERME draws another
# series of inputs than the default one), hands the plug-in blocks longer than
# the host prepared it for and other raw host calls outside the contract, then
# runs the editor's lifecycle through the test host in a headless X session
# (tools/session-x.sh), where any assertion, leak or sanitizer report of the
# host or the plug-in fails.
#
#   tools/fuzz.sh [--construire] [build directory, default build-asan]
#
# With --construire it builds and runs nothing.
set -euo pipefail

racine=$(cd "$(dirname "$0")/.." && pwd)
construire_seulement=0
if [ "${1:-}" = --construire ]; then
    construire_seulement=1
    shift
fi
dossier=${1:-"$racine/build-asan"}
export WYX_FUZZ_ESSAIS=${WYX_FUZZ_ESSAIS:-100000}

cmake -S "$racine" -B "$dossier" -G Ninja -DWYX_ASAN=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
ninja -C "$dossier" wyx-tests
if [ "$construire_seulement" = 1 ]; then
    exit 0
fi

# A reader that loops for ever on some input fails the run instead of
# holding it. The framework's parsers print assertions on some malformed
# inputs (names that are not XML names, an empty JSON key) and then refuse
# them or build elements the readers ignore: those lines are expected here.
# The leak check is on: the runs end clean, with nothing of the framework or
# of the X libraries to set aside.
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_stack_use_after_return=1:strict_string_checks=1:detect_leaks=1}
timeout --signal=ABRT "${WYX_FUZZ_DELAI:-900}" "$dossier/tests/wyx-tests" --gtest_filter='*Fuzz*'

# Host calls outside the contract, through the plug-in's own interfaces:
# blocks longer than it was set up for, blocks of a negative length, calls
# out of order, odd set-ups and buffers. In an X session of their own: with
# no DISPLAY the framework opens the display :0, whatever X server holds it.
cd "$dossier"
timeout 600 bash "$racine/tools/session-x.sh" tests/wyx-tests --gtest_filter='*BlocsTropLongs*:*AppelsBruts*'

# The test host, started by the tests, inherits these options.
timeout 600 bash "$racine/tools/session-x.sh" tests/wyx-tests --gtest_filter='*EnFenetreCycleDeVie*'
