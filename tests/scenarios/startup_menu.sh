# shellcheck shell=bash
# The start-up screen and its window title, the main menu and its rejected keys, and the way out
# with "0".
start
# The three start-up commands each start the interpreter. Under Wine, chcp reports the code page
# and MODE complains; the whole screen shows that each command's output is gone.
expect_startup_screen
expect_title "$PROGRAM_TITLE"
# Each batch file deletes itself in its last line.
expect_missing Open.bat

# Any key ends the wait, a digit too, and is not passed on to the menu.
press 0
expect_main_menu
before="$(folder_state)"

# Keys outside 0-4 only redraw the menu; a key without a character is two keys (0 and its code),
# neither of them a menu digit. Under Wine keypad Enter arrives as Ctrl+Enter, where Windows
# gives 0 and a code: the menu rejects either.
for key in 5 6 7 8 9 a Q Z Enter Escape Space Up Down Left Right Home End PageUp PageDown DC IC \
    F1 F10 F12 KPEnter; do
    press "$key"
    expect_main_menu
done
settle
expect_main_menu
expect_eq "working folder after rejected keys" "$(folder_state)" "$before"

leave
expect_terminal_restored
expect_missing Open.bat
