#!/usr/bin/env bash
# Menu "4": the confirmation; "0" runs nothing; "1" removes the data directory with everything
# in it, keeps its parent "Vantoq" and everything outside, and ends on the farewell screen with
# its message, status 0. Also with no data directory at all.
#
# Wine's "rd /s /q" of a missing folder prints success where Windows complains; the program
# never looks, and the screen is cleared either way.
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"

QUESTION="$(printf '%s\n' "是否强制卸载该软件？" "[1]:是   [0]:否")"

expect_question() {
    expect_screen <<<"$QUESTION"
    expect_cursor 21 1
}

remove_records() {
    send_keys 4
    expect_question
    send_keys 1
    expect_farewell_screen "系统记录已粉碎完毕！请手动删除本软件！"
    send_keys x
    expect_exit_status 0
    expect_no_dir "$DATA_DIR"
    expect_dir "$VANTOQ"
}

prepare_scenario
VANTOQ="$PROFILE_DIR/Application Data/Vantoq"
start_at_main_menu

# Other keys redraw the question; "0" goes back without a command: not even the md commands
# ran, so there is no data directory.
send_keys 4
expect_question
for key in 2 9 y Enter Escape F1; do
    send_keys "$key"
    expect_question
done
send_keys 0
expect_main_menu
expect_no_dir "$PROFILE_DIR/Application Data"

# Records with sub-folders and files, made while the menu waits; a folder of another program
# beside them, and the user's files in the working folder.
write_cp936 "$DATA_DIR/Codes.Txt" 'Root\r\n'
write_cp936 "$DATA_DIR/path.txt" 'listing\r\n'
write_cp936 "$DATA_DIR/旧记录/更深/old.txt" 'old\r\n'
write_cp936 "$VANTOQ/Other/keep.txt" 'keep\r\n'
write_cp936 notes.txt 'mine\r\n'
mkdir -p "$WORK_DIR/Project"
remove_records
expect_file_cp936 "$VANTOQ/Other/keep.txt" 'keep\r\n'
expect_file_cp936 notes.txt 'mine\r\n'
expect_dir Project
expect_file "$TOLVANDRICK_EXE"

# No data directory and no parent: the md commands make both, rd removes the data directory.
rm -rf "$PROFILE_DIR/Application Data"
start_at_main_menu
remove_records
