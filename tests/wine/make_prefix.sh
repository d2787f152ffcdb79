#!/usr/bin/env bash
# Makes the Wine prefix that every scenario of one test run clones, fresh for each run, in the
# folder given (the build folder): never the user's own ~/.wine.
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"

[[ $# -eq 1 ]] || setup_fail "usage: make_prefix.sh FOLDER"
require_tools
make_prefix "$1" || setup_fail "wineboot failed in $1: $(tail -5 "$1/wineboot.log" 2>/dev/null)"
echo "Wine prefix ready in $1/prefix"
