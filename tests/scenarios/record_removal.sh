# shellcheck shell=bash
# Menu "4": the confirmation, "0" changing nothing, and "1" removing the data directory with all
# it holds, or with nothing there at all, before the farewell; the data directory's parent, what
# lies beside it and the user's files stay. (Wine's "rd /s /q" of a missing folder prints success
# where Windows complains; the program never looks, and clears the screen either way.)
vantoq="${DATA_DIR%/*}"
question=("是否强制卸载该软件？" "[1]:是   [0]:否")

expect_question() {
    expect_screen "${question[@]}"
    expect_cursor 21 1
}

# Other keys redraw the question; "0" goes back to the menu and runs nothing.
refuse_removal() {
    press 4
    expect_question
    for key in 2 7 9 y Enter Escape F1; do
        press "$key"
        expect_question
    done
    settle
    expect_question
    press 0
    expect_main_menu
}

# From the main menu to the farewell after "1"; status 0.
confirm_removal() {
    press 4
    expect_question
    press 1
    expect_farewell_screen "系统记录已粉碎完毕！请手动删除本软件！"
    press x
    expect_exit 0
    expect_missing "$DATA_DIR"
}

cp936_file notes.txt 'mine\r\n'
mkdir -p "$WORK/Project"
start_at_menu

# With no records stored (only the record of the program's own files is there): not even the md
# commands ran.
before="$(folder_state)"
refuse_removal
expect_data_files
expect_eq "working folder after \"0\"" "$(folder_state)" "$before"

# Records with folders and files in them, made while the menu waits; a folder of another program
# beside them. "0" leaves them be.
code_file "$DATA_DIR/Codes.Txt" "Root"
cp936_file "$DATA_DIR/path.txt" 'listing\r\n'
cp936_file "$DATA_DIR/旧代码/深层/notes.txt" 'old\r\n'
cp936_file "$vantoq/Other/keep.txt" 'keep\r\n'
data_before="$(folder_state "$DATA_DIR")"
refuse_removal
expect_eq "data directory after \"0\"" "$(folder_state "$DATA_DIR")" "$data_before"
expect_eq "working folder after \"0\"" "$(folder_state)" "$before"

confirm_removal
expect_folders "$vantoq" Other
expect_files "$vantoq/Other" keep.txt
expect_cp936_file "$vantoq/Other/keep.txt" 'keep\r\n'
expect_files "$WORK" notes.txt
expect_cp936_file notes.txt 'mine\r\n'
expect_folders "$WORK" Project
expect_file "$PROGRAM"

# No data directory and no parent before the start: the program makes both for the record of its
# own files, and rd removes the data directory with it; the program does not write it again.
rm -rf "$PROFILE/Application Data"
start_at_menu
confirm_removal
expect_folders "$vantoq"
