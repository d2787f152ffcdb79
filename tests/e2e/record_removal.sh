#!/usr/bin/env bash
# Menu "4": the confirmation, "0" changing nothing, and "1" removing the data directory with
# all it holds, or with nothing there at all, before the farewell.
. "${BASH_SOURCE[0]%/*}/lib.sh" || exit 1
e2e_init "$1"
e2e_profile_on_drive
data=$(e2e_data_dir)
vantoq=${data%/*}

question=("是否强制卸载该软件？" "[1]:是   [0]:否")
farewell=("系统记录已粉碎完毕！请手动删除本软件！" "感谢使用该软件！" "软件来自：Vantoq系统工具"
    "软件版本：1.0.1.0 二周年特别版" "请按[Q]键升级软件，或按任意键退出")

# confirm_removal: from the main menu to the farewell after "1".
confirm_removal() {
    e2e_type "4"
    e2e_wait_for "[1]:是   [0]:否"
    e2e_type "1"
    e2e_wait_for "请按[Q]键升级软件，或按任意键退出"
    e2e_expect_screen "${farewell[@]}"
    e2e_expect_cursor 1,6
    e2e_type "x"
    e2e_expect_eq "exit status after the removal" "$(e2e_wait_exit)" 0
}

# A stored code file, the listing, files and folders of the user's in the data directory; a
# neighbour of it, and the working folder's own files, are not the program's records.
e2e_code_file "$data/Codes.Txt" "Root"
printf 'listing\r\n' >"$data/path.txt"
mkdir -p "$data/旧代码/深层" "$vantoq/Other"
printf 'x' >"$data/旧代码/深层/notes.txt"
printf 'x' >"$vantoq/Other/keep.txt"
printf 'x' >"$E2E_WORK/keep.txt"

e2e_start
e2e_to_menu

# Other keys redraw the question; "0" goes back and runs nothing.
before=$(e2e_work_state)
e2e_type "4"
e2e_wait_for "[1]:是   [0]:否"
e2e_expect_screen "${question[@]}"
e2e_expect_cursor 21,1
e2e_type "7"
e2e_press Enter Escape
e2e_settle
e2e_expect_screen "${question[@]}"
e2e_expect_cursor 21,1
e2e_type "0"
e2e_wait_for "[0]:退出软件"
e2e_expect_cursor 49,2
e2e_expect_eq "working folder after \"0\"" "$(e2e_work_state)" "$before"
e2e_expect_files "$data" Codes.Txt path.txt
e2e_expect_folders "$data" "旧代码" "旧代码/深层"

confirm_removal
e2e_expect_missing "$data"
e2e_expect_folders "$vantoq" "Other"
e2e_expect_files "$vantoq/Other" keep.txt
e2e_expect_files "$E2E_WORK" keep.txt

# Nothing there to remove: the same farewell, and the parent is made and stays.
rm -rf "$E2E_HOME/Application Data"
e2e_start
e2e_to_menu
confirm_removal
e2e_expect_missing "$data"
e2e_expect_folders "$vantoq"
e2e_pass "record removal"
