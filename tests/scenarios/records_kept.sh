# shellcheck shell=bash
# A stored Codes.Txt that another program holds open: storing the new code file over it fails,
# and the older Codes.Txt, of the same size and written the same minute, must not pass for the
# new one (the stored file is read back), so the new one stays in the working folder and the
# done screen says so; removing the records leaves the data directory, and the farewell says so
# and where it is, instead of "shredded", and where the code file kept in the working folder is.
install_recording_editor
code_file "$DATA_DIR/Codes.Txt" "旧代码一"
cp "$DATA_DIR/Codes.Txt" "$SCRATCH/old.txt"
code_file "$SCRATCH/new.txt" "新代码二"
[[ "$(stat -c %s "$SCRATCH/new.txt")" == "$(stat -c %s "$SCRATCH/old.txt")" ]] ||
    setup_fail "the two code files are meant to be of one size"
hold_open "$DATA_DIR/Codes.Txt"

start_at_menu
editor_will_save "$SCRATCH/new.txt"
write_and_store 2
wait_for "代码文件未能保存"
expect_wrapped_text 1 "$CODE_FILE_KEPT"
expect_same_file Codes.Txt "$SCRATCH/new.txt"
expect_same_file "$DATA_DIR/Codes.Txt" "$SCRATCH/old.txt"
press x
expect_main_menu

# The farewell's first row, which a long folder may carry over onto the next.
place="$(by_build native "$DATA_DIR" wine "C:\\users\\$(id -un)\\Application Data\\Vantoq\\Tolvandrick")"
message="系统记录未能删除，仍在：$place"
message_rows="$(wrapped_rows "$message" | wc -l)"
farewell_names_the_records() {
    rows_hold_wrapped 1 "$message" whole &&
        [[ "$(screen | sed -n "$((message_rows + 1)),\$p" | sed '/^$/d')" == "$(wrapped_rows "$CODE_FILE_STAYS$(shown_path Codes.Txt)"; printf '%s\n' "${FAREWELL_ROWS[@]}")" ]]
}
press 4
wait_for "是否强制卸载该软件？"
press 1
wait_for "请按[Q]键升级软件，或按任意键退出"
eventually "$WAIT_SECONDS" farewell_names_the_records ||
    fail "the farewell does not say that the records are left in $place"
press x
expect_exit 0
expect_same_file "$DATA_DIR/Codes.Txt" "$SCRATCH/old.txt"
