#!/usr/bin/env bash
# The start-up screen, the main menu and its rejected keys, and the way out with "0".
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"

start_program
# The three start-up commands each start Wine's cmd; the first start in a prefix is slow. Under
# Wine, chcp and MODE complain; the whole screen below shows that each command's output is gone.
wait_for_text "请按任意键继续..." 60
expect_screen <<'TEXT'
软件版本：1.0.1.0 二周年特别版
软件更新处：
  ①精简软件，携带更小巧；
  ②优化初始，变中文界面；
  ③修复代码地址读取错误；
  ④修复代码创文件夹错误；
  ⑤修复默认代码查找错误；
  ⑥修复Quessel官网网址错误；
  ⑦增强使用后无记录残留；
  ⑧新增绿色卸载软件项目；
请按任意键继续...
TEXT
expect_cursor 18 11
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
