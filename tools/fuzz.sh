#!/usr/bin/env bash
# Fuzzes the readers of outside data (frames, JSON messages with "regler",
# saved states) under AddressSanitizer: builds the tests with WYX_ASAN=ON in
# a build directory of their own and runs the fuzz tests over
# WYX_FUZZ_ESSAIS inputs each (100000 by default); WYX_FUZZ_GERME draws
# another series of inputs than the default one.
#
#   tools/fuzz.sh [build directory, default build-asan]
set -euo pipefail

racine=$(cd "$(dirname "$0")/.." && pwd)
dossier=${1:-"$racine/build-asan"}
export WYX_FUZZ_ESSAIS=${WYX_FUZZ_ESSAIS:-100000}

cmake -S "$racine" -B "$dossier" -G Ninja -DWYX_ASAN=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
ninja -C "$dossier" wyx-tests

# A reader that loops for ever on some input fails the run instead of
# holding it.
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_stack_use_after_return=1:strict_string_checks=1}
timeout --signal=ABRT "${WYX_FUZZ_DELAI:-900}" "$dossier/tests/wyx-tests" --gtest_filter='*Fuzz*'
