#!/usr/bin/env bash
# The start-up screen, the main menu and its rejected keys, and leaving by "0".
. "${BASH_SOURCE[0]%/*}/lib.sh" || exit 1
e2e_init "$1"
e2e_start

e2e_wait_for "请按任意键继续..."
e2e_expect_rows 1 "软件版本：1.0.1.0 二周年特别版" \
    "软件更新处：" \
    "  ①精简软件，携带更小巧；" \
    "  ②优化初始，变中文界面；" \
    "  ③修复代码地址读取错误；" \
    "  ④修复代码创文件夹错误；" \
    "  ⑤修复默认代码查找错误；" \
    "  ⑥修复Quessel官网网址错误；" \
    "  ⑦增强使用后无记录残留；" \
    "  ⑧新增绿色卸载软件项目；" \
    "请按任意键继续..."
e2e_expect_blank_rows 12 22
e2e_expect_cursor 18,11

menu=("欢迎使用Vantoq - Tolvandrick软件"
    "软件将提供以下服务，请选择相对应的数字运作软件："
    "[1]:学习创建"
    "[2]:创建代码"
    "[3]:开始创建"
    "[4]:绿色卸载"
    "[0]:退出软件")
expect_menu() {
    e2e_expect_rows 1 "${menu[@]}"
    e2e_expect_blank_rows 8 22
    e2e_expect_cursor 49,2
}

e2e_type "x"
e2e_wait_for "[0]:退出软件"
expect_menu

# Keys outside "0" to "4" only redraw the menu: nothing runs, nothing is written.
before=$(e2e_work_state)
for key in 5 6 7 8 9 a Q; do e2e_type "$key"; done
e2e_press Enter Escape Up F1 KPEnter
e2e_settle
e2e_running || e2e_fail "a rejected key ended the program"
expect_menu
e2e_expect_eq "working folder after rejected keys" "$(e2e_work_state)" "$before"

e2e_type "0"
e2e_wait_for "请按[Q]键升级软件，或按任意键退出"
e2e_type "x"
e2e_expect_eq "exit status" "$(e2e_wait_exit)" 0
e2e_expect_terminal_restored
e2e_pass "start-up screen and main menu"
