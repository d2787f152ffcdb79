#!/usr/bin/env bash
# A two-code key at the start-up screen: the wait takes its 0, and its code is the menu's first
# key. Alt+B's code 48 is the digit "0", which ends the program.
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"

start_program
wait_for_text "请按任意键继续..." 60
send_keys M-b
wait_for_text "请按[Q]键升级软件，或按任意键退出"
send_keys x
expect_exit_status 0
