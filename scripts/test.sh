#!/usr/bin/env bash
# The whole test run: installs what is missing, builds the native and the Windows program, and
# runs every test (unit, flow, stand-in interpreter, tmux scenarios, Wine scenarios); then the unit
# and flow tests once more under AddressSanitizer and UndefinedBehaviorSanitizer, and a short run
# of the fuzz targets.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-test-deps.sh

jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset native
cmake --build --preset native -j "$jobs"
cmake --preset windows
cmake --build --preset windows -j "$jobs"

# The terminal scenarios each hold a tmux session; a few at a time keeps them from starving.
ctest --preset native -j "$(( jobs < 8 ? jobs : 8 ))" --timeout 600

# The terminal and Wine scenarios ran above; under the sanitizers the rest runs again.
cmake --preset asan
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs" -LE 'scenario|wine|diff' --timeout 600

bash fuzz/run.sh 20
