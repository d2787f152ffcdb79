# shellcheck shell=bash
# The program never writes through a link: where a file it writes is a symbolic link or one name
# of a file with several (a hard link), it makes a new file of its own in its place, and what the
# link led to stays byte for byte.
install_recording_editor
cp936_file "$SCRATCH/tutorial-notes.txt" 'my notes on the tutorial\r\n'
cp936_file "$DRIVE/backup/outline.txt" '备份\r\n\t大纲\r\n'
cp "$DRIVE/backup/outline.txt" "$SCRATCH/outline.txt"

# A leftover Open.bat of the runner's own shape (a kill left the record holding it as being
# written) that is another name of the user's batch file: the start-up writes a new Open.bat,
# the user's file keeps its bytes.
start_at_menu
interrupt_at "start learn.txt" kill
press 1
expect_interrupted kill
rm -f "$WORK/Open.bat" "$WORK/Learn.Txt"
before="$(editor_calls | wc -l)"  # the killed run's tutorial may have reached the editor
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
expect_editor_opened "$((before + 1))" Codes.Txt "$(stat -c %s "$SCRATCH/outline.txt")"
wait_for "代码输入完成？"
press 1
expect_editor_opened "$((before + 2))" Codes.Txt 0
wait_for "代码输入完成？"
press 3
wait_for "请选择代码保存目录："
press 1
wait_for "$BUILD_DONE"
press x
expect_main_menu
expect_same_file "$DRIVE/backup/outline.txt" "$SCRATCH/outline.txt"
expect_eq "names of the code file" "$(stat -c %h "$WORK/Codes.Txt")" 1

# The run's own tutorial, replaced by a symbolic link to the user's notes: no file the program
# made, so the next "1" leaves it, one row says so, and the notes stay. Wine shows a symbolic
# link to a file as the file itself, never as a reparse point, but what it leads to is not the
# file the program made there either. The farewell leaves the link.
press 1
expect_file Learn.Txt
tutorial_size="$(stat -c %s "$WORK/Learn.Txt")"
expect_editor_opened "$((before + 3))" Learn.Txt "$tutorial_size"
expect_main_menu
rm "$WORK/Learn.Txt"
ln -s "$SCRATCH/tutorial-notes.txt" "$WORK/Learn.Txt"
press 1
expect_wrapped_row 1 "本次保存的 $(shown_path Learn.Txt) 未作改动；请将它改名或移走后重试，按任意键返回主面板"
press x
expect_main_menu
expect_eq "calls of the editor" "$(editor_calls | wc -l)" "$((before + 3))"
expect_cp936_file "$SCRATCH/tutorial-notes.txt" 'my notes on the tutorial\r\n'
[[ -L "$WORK/Learn.Txt" ]] || fail "the link is gone"
leave
expect_files "$WORK" Learn.Txt
[[ -L "$WORK/Learn.Txt" ]] || fail "the link is gone"
expect_same_file "$DRIVE/backup/outline.txt" "$SCRATCH/outline.txt"
