# shellcheck shell=bash
scenario_only native "a terminal's alternate screen and title stack; a Windows console program leaves the console's colours and title as its commands set them"
# The program runs on the terminal's alternate screen and keeps the user's window title on the
# title stack: at every end (the farewell, a report, a signal) the pane shows again what it
# showed before, with the modes, colours and title the user had; what the program showed last
# stays readable below it.
shown_before_start "the user's own line" "the user's title"

start
expect_startup_screen
expect_title "$PROGRAM_TITLE"
to_menu
leave
expect_final_screen "the user's own line" "${FAREWELL_ROWS[@]}"
expect_cursor 1 6
expect_title "the user's title"
expect_user_screen
expect_terminal_restored

# A report: the last screen, then the report below it. The run's own tutorial, replaced by a
# folder, cannot be written again.
install_recording_editor
start_at_menu
press 1
expect_file Learn.Txt
expect_editor_opened 1 Learn.Txt "$(stat -c %s "$WORK/Learn.Txt")"
expect_main_menu
rm "$WORK/Learn.Txt"
mkdir "$WORK/Learn.Txt"
press 1
expect_exit 5
expect_rows 1 "the user's own line" "${MAIN_MENU_ROWS[@]}" "Runtime error 5"
# Its second line names the file with its folder, wrapping where it is wider than the window;
# the third says what that most likely means.
expect_wrapped_row 10 "无法创建文件：$WORK/Learn.Txt"
expect_eq "the rows from the report's second line" "$(rows_from 10)" \
    "无法创建文件：$WORK/Learn.Txt此文件夹不能写入，或有同名的只读文件、文件夹：请在您自己的文件夹中运行本软件"
expect_title "the user's title"
expect_user_screen
rmdir "$WORK/Learn.Txt"

# A signal: the user's screen as it was, nothing of the program's on it; the shell says why the
# program ended.
start_at_menu
signal_program TERM
expect_exit 143
expect_screen "the user's own line" "Terminated"
expect_title "the user's title"
expect_user_screen
expect_terminal_restored
