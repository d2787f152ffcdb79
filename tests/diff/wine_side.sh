#!/usr/bin/env bash
# The Windows build's side of the differential test: builds one code file under Wine's cmd.exe
# and records the result (see drive.sh). The drive D: of the prefix is the scenario's drive
# folder, so a folder made at the drive root stays inside the scenario.
# Usage: wine_side.sh CASE OUT
DIFF_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$DIFF_DIR/../wine/harness.sh"
source "$DIFF_DIR/drive.sh"

case_name="$1" out="$2"

ui_key() { send_keys "$1"; }
ui_type() { type_text "$1"; }
ui_screen() { screen; }
ui_status() { wait_for_exit 30 && echo "$EXIT_STATUS"; }
ui_fail() { fail "Windows build under Wine, $case_name: $*"; }

prepare_scenario
DRIVE="$SCENARIO_DIR/drive"
prepare_drive "$DRIVE" "$case_name"
ln -s "$DRIVE" "$WINEPREFIX/dosdevices/d:" || setup_fail "cannot map drive D: in the prefix"
WORK_DIR="$DRIVE/work"
start_program
run_case "$DRIVE" "$case_name" "$out"
