#!/usr/bin/env bash
# Builds everything and runs every test, headless.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
bash "$racine/tools/construire.sh"
cd "$racine/build"
ctest -j "$(nproc)" --output-on-failure --timeout 600

# The readers of outside data (frames, JSON, saved states), fuzzed under
# AddressSanitizer in a build of their own.
bash "$racine/tools/fuzz.sh" "$racine/build-asan"
