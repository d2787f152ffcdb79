#!/usr/bin/env bash
# The whole test run: installs what is missing, builds the native and the Windows program, and
# runs every test (unit, flow, stand-in interpreter, tmux scenarios, Wine scenarios).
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
