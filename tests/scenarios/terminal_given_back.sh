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

# A report: the last screen, then the report below it. The tutorial cannot be written on a disk
# that a file of the user's has filled.
small_disk "$WORK" 256
start_at_menu
dd if=/dev/zero of="$WORK/full.bin" bs=4k 2>/dev/null
press 1
expect_exit 101
expect_rows 1 "the user's own line" "${MAIN_MENU_ROWS[@]}" "Runtime error 101"
# Its second line names the file with its folder, wrapping where it is wider than the window;
# the third says what that most likely means.
expect_wrapped_row 10 "无法关闭文件：$WORK/Learn.Txt"
expect_eq "the rows from the report's second line" "$(rows_from 10)" \
    "无法关闭文件：$WORK/Learn.Txt磁盘可能已满：请腾出空间后重试"
expect_title "the user's title"
expect_user_screen
rm -f "$WORK/full.bin" "$WORK/Learn.Txt"

# A signal: the user's screen as it was, nothing of the program's on it; the shell says why the
# program ended.
start_at_menu
signal_program TERM
expect_exit 143
expect_screen "the user's own line" "Terminated"
expect_title "the user's title"
expect_user_screen
expect_terminal_restored
