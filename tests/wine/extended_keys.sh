#!/usr/bin/env bash
# A key without a character reaches the menu as two keys: 0, then its PC code. Alt+B's code is
# 48, the digit "0", so it ends the program from the menu.
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"

start_program
wait_for_text "请按任意键继续..." 60
expect_cursor 18 11

# F1 (0, 59): the 0 ends the start-up wait, the 59 is a rejected menu key.
send_keys F1
wait_for_text "[0]:退出软件"
expect_cursor 49 2
expect_running

# Alt+B pressed with the left Alt (tmux sends ESC b, which Wine reads as left Alt and B).
send_keys M-b
wait_for_text "请按[Q]键升级软件，或按任意键退出"
send_keys x
expect_exit_status 0
