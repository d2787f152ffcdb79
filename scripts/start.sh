#!/usr/bin/env bash
# Builds the native program (when anything changed) and starts it in the caller's current
# folder, where its working files and the folders it makes belong. Only the program and its
# stand-in interpreter are built (the "program" preset, in build/program): no test, so no
# GoogleTest is needed. The first build shows its progress; later ones speak only on failure.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build() { cmake --preset program && cmake --build --preset program; }
if [ ! -f "$repo/build/program/build.ninja" ]; then
    echo "Building Tolvandrick for the first time (a minute or two)..."
    (cd "$repo" && build)
else
    log=$(mktemp)
    if ! (cd "$repo" && build) >"$log" 2>&1; then
        cat "$log" >&2
        rm -f "$log"
        exit 1
    fi
    rm -f "$log"
fi
exec "$repo/build/program/tolvandrick" "$@"
