# shellcheck shell=bash
# Storing the code file in the data directory, interrupted while the copy runs, every way a run
# is interrupted (see interrupt_build.sh): the code file in the working folder, the user's only
# copy until the stored one is read back, stays byte for byte; the stored copy is the earlier one
# or the new one, whole (the stand-in writes the copy where no name leads to it and then gives it
# the stored file's name; Windows' cmd.exe copies in place, so there an interrupted copy may
# leave the stored file cut, and the code file stays in the working folder until a store reads
# back whole). The same store then works in the same folder.
install_recording_editor
code_file "$DATA_DIR/Codes.Txt" "旧代码" $'\t'"子目录"
cp "$DATA_DIR/Codes.Txt" "$SCRATCH/old.txt"
# Large enough for the copy to take a while.
megabytes="$(by_build native 64 wine 16)"
{ printf '新代码\r\n'; head -c "$((megabytes << 20))" /dev/zero | tr '\0' 'n'; printf '\r\n'; } |
    iconv -f UTF-8 -t CP936 >"$SCRATCH/new.txt"
cp936_file notes.txt '我的笔记\r\n'
user_files notes.txt

# The stored copy is one of the two, whole; or, under Wine, anything: cmd.exe copies in place.
stored_whole() {
    cmp -s "$DATA_DIR/Codes.Txt" "$SCRATCH/old.txt" || cmp -s "$DATA_DIR/Codes.Txt" "$SCRATCH/new.txt"
}

# write_code: menu "2", the editor saves the new code (into the code file as it is, or into a new
# one), and "3" leads to the store menu.
calls=0
write_code() {
    local size
    size="$(stat -c %s "$WORK/Codes.Txt" 2>/dev/null || echo 0)"
    editor_will_save "$SCRATCH/new.txt"
    press 2
    calls=$((calls + 1))
    expect_editor_opened "$calls" Codes.Txt "$size"
    wait_for "[3]已完成"
    press 3
    wait_for "[3]自定义"
}

for way in "${INTERRUPTIONS[@]}"; do echo "WAY $way $(date +%T.%N)" >&2
    start_at_menu
    write_code
    interrupt_at "copy Codes.Txt" "$way" "$(by_build native 5 wine 50)"
    press 2
    expect_interrupted "$way"
    if [[ "$way" == kill_child ]]; then
        # The copy read back is whole and the done screen follows, or the code file stays here
        # and the screen says so in its place.
        wait_for_any "$BUILD_DONE" "代码文件未能保存"
        press x
        expect_main_menu
        if [[ -s "$WORK/Codes.Txt" ]]; then leave_keeping Codes.Txt; else leave; fi
    elif [[ ! -e "$WORK/Codes.Txt" ]] && cmp -s "$DATA_DIR/Codes.Txt" "$SCRATCH/new.txt"; then
        # The copy ended before the interruption landed: the stored copy was read back whole and
        # the code file here deleted after it, as a store that is not interrupted does.
        if cleans_up "$way"; then expect_files "$WORK" notes.txt; fi
    else
        expect_same_file Codes.Txt "$SCRATCH/new.txt"
        if cleans_up "$way"; then expect_files "$WORK" Codes.Txt notes.txt; fi
    fi
    if only_on native "Windows' cmd.exe copies in place: an interrupted copy may cut the stored file"; then
        stored_whole || fail "the stored code file is neither the earlier one nor the new one"
    fi
    expect_user_files

    # The same store again: the code file, kept in the working folder, is opened as it is.
    start_at_menu
    write_code
    press 2
    wait_for "$BUILD_DONE"
    expect_screen "$BUILD_DONE"
    press x
    expect_main_menu
    leave
    expect_only_user_files
    expect_same_file "$DATA_DIR/Codes.Txt" "$SCRATCH/new.txt"
    cp "$SCRATCH/old.txt" "$DATA_DIR/Codes.Txt"
done
