#!/usr/bin/env bash
# Builds everything and runs every test, headless: the real-window tests run
# in an X session of their own (tools/session-x.sh).
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
bash "$racine/tools/construire.sh"
cd "$racine/build"
bash "$racine/tools/session-x.sh" ctest -j "$(nproc)" --output-on-failure --timeout 600

# The readers of outside data (frames, JSON, saved states), fuzzed under
# AddressSanitizer in a build of their own.
bash "$racine/tools/fuzz.sh" "$racine/build-asan"
