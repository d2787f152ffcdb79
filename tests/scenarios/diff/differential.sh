#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# One code file of cases.sh built by the native build (with the stand-in interpreter) and by the
# Windows build under Wine's cmd.exe, side by side: the folders and files on disk, the build's
# last screen and the exit status must be the same, except where cases.sh says Wine is known to
# differ from Windows.
# Each side is the scenario side.sh on its backend (see ../run.sh for the environment it reads).
# Usage: differential.sh CASE   (KEEP_RESULTS=1 keeps both sides' records)
set -uo pipefail
DIFF_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=cases.sh
source "$DIFF_DIR/cases.sh"
case_name="${1:?a case of cases.sh}"
[[ -n "${OUTLINE[$case_name]+set}" ]] || { echo "FAIL: no case $case_name in cases.sh" >&2; exit 1; }

results="$(mktemp -d "${TMPDIR:-/tmp}/tolvandrick-diff.XXXXXX")" || exit 1
if [[ -n "${KEEP_RESULTS:-}" ]]; then
    echo "records in $results"
else
    trap 'rm -rf "$results"' EXIT
fi

bash "$DIFF_DIR/../run.sh" native "$DIFF_DIR/side.sh" "$case_name" "$results/native" &
native=$!
bash "$DIFF_DIR/../run.sh" wine "$DIFF_DIR/side.sh" "$case_name" "$results/wine" &
wine=$!
wait "$native"
native_ran=$?
wait "$wine"
wine_ran=$?
((native_ran == 0)) || echo "FAIL: the native side did not come to its end" >&2
((wine_ran == 0)) || echo "FAIL: the Wine side did not come to its end" >&2
((native_ran == 0 && wine_ran == 0)) || exit 1

failed=0
differs() {
    echo "FAIL: $1 (< native, > Wine):" >&2
    diff "$2" "$3" >&2
    failed=1
}
same_or_differs() { cmp -s "$2" "$3" || differs "$@"; }

same_or_differs "the exit statuses differ" "$results/native.status" "$results/wine.status"
wanted_status="${STOPS[$case_name]:-0}"
[[ "$(cat "$results/native.status")" == "$wanted_status" ]] ||
    { echo "FAIL: the case was meant to end with status $wanted_status (STOPS in cases.sh)" >&2; failed=1; }
# A screen of these rows from the top, 22 rows in all.
screen_rows() { printf '%s\n' "$1" | awk '{ print } END { for (i = NR; i < 22; i++) print "" }'; }
if [[ -n "${WINE_SCREEN[$case_name]+set}" ]]; then
    screen_rows "${WINDOWS_SCREEN[$case_name]}" >"$results/windows.screen"
    screen_rows "${WINE_SCREEN[$case_name]}" >"$results/wine-known.screen"
    same_or_differs "the native build does not end on the screen Windows shows (< native, > Windows)" \
        "$results/native.screen" "$results/windows.screen"
    same_or_differs "Wine no longer ends on the screen it was known to (< Wine now, > known)" \
        "$results/wine.screen" "$results/wine-known.screen"
else
    same_or_differs "the builds end on different screens" "$results/native.screen" "$results/wine.screen"
fi
if [[ -n "${WINE_DIFFERS[$case_name]+set}" ]]; then
    echo "Wine is known to differ from Windows here: ${WINE_DIFFERS[$case_name]}"
    printf '%s\n' "${WINDOWS_LISTING[$case_name]}" >"$results/windows.tree"
    printf '%s\n' "${WINE_LISTING[$case_name]}" >"$results/wine-known.tree"
    same_or_differs "the native build does not make what Windows makes (< native, > Windows)" \
        "$results/native.tree" "$results/windows.tree"
    if cmp -s "$results/wine.tree" "$results/windows.tree"; then
        echo "FAIL: Wine makes what Windows makes now; drop the case's entry in WINE_DIFFERS" >&2
        failed=1
    else
        same_or_differs "Wine no longer makes what it was known to make (< Wine now, > known)" \
            "$results/wine.tree" "$results/wine-known.tree"
    fi
else
    same_or_differs "the folders and files on disk differ" "$results/native.tree" "$results/wine.tree"
fi

((failed == 0)) || exit 1
echo "PASS: $case_name: the same $(wc -l <"$results/native.tree") folders and files, exit status $(cat "$results/native.status")"
