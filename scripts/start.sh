#!/usr/bin/env bash
# Builds the native program (when anything changed) and starts it in the caller's current
# folder, where its working files and the folders it makes belong.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
(cd "$repo" && cmake --preset native >/dev/null && cmake --build --preset native >/dev/null)
exec "$repo/build/native/tolvandrick"
