#!/usr/bin/env bash
# Configures and builds everything (plug-in, test host, tests, benchmarks) in
# build/. Used by the two entry scripts.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
bash "$racine/tools/installer.sh"
cmake -S "$racine" -B "$racine/build" -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$racine/build" -j "$(nproc)"
