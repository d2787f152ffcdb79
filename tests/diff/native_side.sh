#!/usr/bin/env bash
# The native build's side of the differential test: builds one code file in tmux, with the
# stand-in interpreter, and records the result (see drive.sh).
# Usage: native_side.sh CASE OUT BUILD_DIR
set -uo pipefail
DIFF_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$DIFF_DIR/../e2e/lib.sh"
source "$DIFF_DIR/drive.sh"

case_name="$1" out="$2" build_dir="$3"

ui_key() { e2e_press "$1"; sleep 0.05; }
ui_type() { e2e_type "$1"; }
ui_screen() { e2e_screen; }
ui_status() { e2e_wait_exit 30; }
ui_fail() { e2e_fail "native build, $case_name: $*"; }

e2e_init "$build_dir"
[[ -x "$(dirname "$E2E_PROGRAM")/tolvandrick-cmd" ]] ||
    e2e_fail "no stand-in interpreter tolvandrick-cmd beside $E2E_PROGRAM"
# The working folder inside the drive root, as on the Wine side.
E2E_WORK="$E2E_DRIVE/work"
prepare_drive "$E2E_DRIVE" "$case_name"
e2e_start
run_case "$E2E_DRIVE" "$case_name" "$out"
