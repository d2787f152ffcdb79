#!/usr/bin/env bash
# The start-up screen, the main menu and its rejected keys, and the way out with "0".
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"

start_program
# The three start-up commands each start Wine's cmd; the first start in a prefix is slow. Under
# Wine, chcp and MODE complain; the whole screen below shows that each command's output is gone.
expect_startup_screen
expect_title "Vantoq_Kesrin快速创建文件夹 V1.0.1.0 二周年特别版"
# Each batch file deletes itself in its last line.
expect_no_file Open.bat

send_keys x
expect_main_menu

# Keys outside 0-4 only redraw the menu; a key without a character is two keys (0 and its
# code), neither of them a menu digit.
for key in 5 6 7 8 9 a Z Enter Escape Space Up Down Left Right Home End PageUp PageDown DC IC \
    F1 F10 F12; do
    send_keys "$key"
    expect_main_menu
done

send_keys 0
wait_for_text "请按[Q]键升级软件，或按任意键退出"
send_keys x
expect_exit_status 0
expect_no_file Open.bat
