#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# Makes the Wine prefix that every Wine scenario of one test run clones, fresh for each run, in
# the folder given (in the build folder): never the user's own ~/.wine. SCENARIO_LOCALE picks
# the locale it is made under (default zh_CN.UTF-8).
# Usage: make_wine_prefix.sh FOLDER
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=lib.sh
source "$here/lib.sh"
# shellcheck disable=SC2034  # named in reports
BACKEND=wine SCENARIO="the Wine prefix"
# shellcheck source=backends/wine.sh
source "$here/backends/wine.sh"

[[ $# -eq 1 ]] || setup_fail "usage: make_wine_prefix.sh FOLDER"
wine_require_tools
make_prefix "$1" || setup_fail "wineboot failed in $1: $(tail -5 "$1/wineboot.log" 2>/dev/null)"
echo "Wine prefix ready in $1/prefix ($WINE_LOCALE)"
