# shellcheck shell=bash
# The program never writes through a link: where a file it writes is a symbolic link or one name
# of a file with several (a hard link), it makes a new file of its own in its place, and what the
# link led to stays byte for byte.
install_recording_editor
cp936_file "$SCRATCH/tutorial-notes.txt" 'my notes on the tutorial\r\n'
cp936_file "$DRIVE/backup/outline.txt" '备份\r\n\t大纲\r\n'
cp "$DRIVE/backup/outline.txt" "$SCRATCH/outline.txt"

# A leftover Open.bat of the runner's own shape that is another name of the user's batch file:
# the start-up writes a new Open.bat, the user's file keeps its bytes.
leftover="@echo off\r\nchcp 936\r\ndel Open.bat\r\n"
cp936_file "$DRIVE/backup/mine.bat" "$leftover"
ln "$DRIVE/backup/mine.bat" "$WORK/Open.bat" || setup_fail "cannot make a hard link"
start_at_menu
expect_files "$WORK"
expect_cp936_file "$DRIVE/backup/mine.bat" "$leftover"

# The code file as another name of the user's backup: opened as it is; the user's "1" empties a
# new file in its place, and the backup keeps its text.
ln "$DRIVE/backup/outline.txt" "$WORK/Codes.Txt" || setup_fail "cannot make a hard link"
press 2
expect_editor_opened 1 Codes.Txt "$(stat -c %s "$SCRATCH/outline.txt")"
wait_for "代码输入完成？"
press 1
expect_editor_opened 2 Codes.Txt 0
wait_for "代码输入完成？"
press 3
wait_for "请选择代码保存目录："
press 1
wait_for "$BUILD_DONE"
press x
expect_main_menu
expect_same_file "$DRIVE/backup/outline.txt" "$SCRATCH/outline.txt"
expect_eq "names of the code file" "$(stat -c %h "$WORK/Codes.Txt")" 1

# The run's own tutorial, replaced by a symbolic link to the user's notes: the next "1" writes
# the tutorial into a new file, and the notes stay.
press 1
expect_file Learn.Txt
tutorial_size="$(stat -c %s "$WORK/Learn.Txt")"
expect_editor_opened 3 Learn.Txt "$tutorial_size"
expect_main_menu
rm "$WORK/Learn.Txt"
ln -s "$SCRATCH/tutorial-notes.txt" "$WORK/Learn.Txt"
press 1
expect_editor_opened 4 Learn.Txt "$tutorial_size"
expect_main_menu
notes_kept() {
    expect_cp936_file "$SCRATCH/tutorial-notes.txt" 'my notes on the tutorial\r\n'
    [[ -f "$WORK/Learn.Txt" && ! -L "$WORK/Learn.Txt" ]] || fail "Learn.Txt is still the link"
}
notes_written() {
    [[ -L "$WORK/Learn.Txt" ]] || fail "the link is gone"
    file_text "$SCRATCH/tutorial-notes.txt" | grep -q "规则：" || fail "the notes were not written"
}
wine_differs "Wine shows a symbolic link to a file as the file itself, never as a reparse \
point, so the program cannot tell it from a file of its own and writes through it; Windows marks \
every symbolic link as a reparse point" notes_kept notes_written
leave
nothing_left() { expect_files "$WORK"; }
the_link_left() { expect_files "$WORK" Learn.Txt; }
wine_differs "the link Wine wrote through stays after the farewell's del" nothing_left \
    the_link_left
expect_same_file "$DRIVE/backup/outline.txt" "$SCRATCH/outline.txt"
