#!/usr/bin/env bash
# The window title the start-up commands set, through the stand-in interpreter.
. "${BASH_SOURCE[0]%/*}/lib.sh" || exit 1
e2e_init "$1"
e2e_start

e2e_wait_for "请按任意键继续..."
e2e_expect_eq "window title" "$(e2e_title)" "Vantoq_Kesrin快速创建文件夹 V1.0.1.0 二周年特别版"
e2e_type "0"
e2e_wait_for "[0]:退出软件"
e2e_type "0"
e2e_wait_for "请按[Q]键升级软件，或按任意键退出"
e2e_type "x"
e2e_expect_eq "exit status" "$(e2e_wait_exit)" 0
e2e_pass "window title"
