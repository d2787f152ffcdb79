#!/usr/bin/env bash
# A code file line indented two levels deeper than the line before it: the folders made so far
# stay, the message names the line, a key ends the program with status 1 and no farewell.
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"

prepare_scenario
write_cp936 "$SCENARIO_DIR/outlines/jump.txt" 'Root\r\n\tA\r\n\r\n\t\t\tToo deep\r\n\tB\r\n'
start_at_main_menu
build_from "$(windows_path "$SCENARIO_DIR/outlines/jump.txt")"
wait_for_text "按任意键退出" 60
expect_screen <<'TEXT'
代码文件第 4 行缩进错误：比上一行多了不止一个制表符，创建已停止！
已创建的文件夹保留不变。请修改代码后重试，按任意键退出
TEXT
expect_cursor 55 2
expect_running
send_keys x
expect_exit_status 1
expect_tree <<<"$(printf '%s\n' Root Root/A)"
# The working copy stays, as the build never came to its end.
expect_file jump.txt
expect_no_file Open.bat
