#!/usr/bin/env bash
# Without a console (output into a file) the program cannot run: it says so in its output and
# ends with status 1 before it runs any command.
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"

prepare_scenario
(cd "$WORK_DIR" && run_wine "$TOLVANDRICK_EXE" >"$SCENARIO_DIR/output" </dev/null)
status=$?
[[ $status == 1 ]] || fail "the program ended with status $status, expected 1"
expect_file_cp936 "$SCENARIO_DIR/output" 'Tolvandrick 须在控制台窗口中运行，其输入与输出不能重定向。\r\n'
expect_no_file Open.bat
