# shellcheck shell=bash
# The tutorial interrupted every way a run is (see interrupt_build.sh) while the editor is being
# started on it: the tutorial stays for the editor that may have it open; the runner's batch file
# goes where the program hears of it, and after a kill the next start tells it by what it holds.
# The tutorial then opens again in the same folder (the one left is the program's, as the record
# of its own files says, and is written anew; full_disk.sh leaves one cut short), and the
# farewell leaves only the user's files, byte for byte.
install_recording_editor
expected="$SCRATCH/Learn.Txt"
sed 's/$/\r/' "$SCENARIOS_DIR/fixtures/tutorial.utf8.txt" | iconv -f UTF-8 -t "$(user_charset)" \
    >"$expected" || setup_fail "cannot convert the tutorial to $(user_charset)"
cp936_file notes.txt '我的笔记\r\n'
user_files notes.txt

calls=0
for way in "${INTERRUPTIONS[@]}"; do
    start_at_menu
    interrupt_at "start learn.txt" "$way"
    press 1
    expect_interrupted "$way"
    if [[ "$way" == kill_child ]]; then
        # The program goes on to the menu; its farewell deletes the tutorial.
        expect_main_menu
        leave
        expect_only_user_files
    else
        if cleans_up "$way"; then expect_files "$WORK" notes.txt Learn.Txt; fi
        expect_same_file Learn.Txt "$expected"
    fi
    expect_user_files
    start_at_menu
    calls="$(editor_calls | wc -l)"
    press 1
    expect_editor_opened "$((calls + 1))" Learn.Txt "$(stat -c %s "$expected")"
    expect_main_menu
    expect_same_file Learn.Txt "$expected"
    leave
    expect_only_user_files
done
