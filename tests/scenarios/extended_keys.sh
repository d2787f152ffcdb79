# shellcheck shell=bash
# A key without a character reaches the program as two keys: 0, then its PC code. Alt+B's code is
# 48, the digit "0". (tmux sends Alt+B as ESC b, which both builds read as the left Alt and B.)

# At the start-up screen F1 (0, 59): the 0 ends the wait, the 59 is a rejected menu key; at the
# menu Alt+B's 0 is rejected and its 48 ends the program.
start
wait_for "请按任意键继续..." "$START_SECONDS"
expect_cursor 18 11
press F1
expect_main_menu
press M-b
expect_farewell_screen ""
press x
expect_exit 0

# At the start-up screen the wait takes Alt+B's 0, and its 48 is the menu's first key.
start
wait_for "请按任意键继续..." "$START_SECONDS"
press M-b
expect_farewell_screen ""
press x
expect_exit 0
