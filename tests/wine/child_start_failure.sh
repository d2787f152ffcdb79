#!/usr/bin/env bash
# When a batch file cannot be started, the program goes on as if the command had run: nothing
# is reported, the screen is cleared, and Open.bat stays in the working folder.
#
# Wine starts a batch file through the interpreter that ComSpec names, so a prefix whose ComSpec
# points nowhere makes every CreateProcessA of a batch file fail (path not found). The prefix is
# the scenario's own clone; the template is not touched.
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"

prepare_scenario
run_wine reg add 'HKLM\System\CurrentControlSet\Control\Session Manager\Environment' \
    /v ComSpec /t REG_EXPAND_SZ /d 'Z:\nowhere\cmd.exe' /f >/dev/null 2>&1 ||
    setup_fail "cannot change ComSpec in the scenario's prefix"

start_program
expect_startup_screen
# The last start-up command's batch file, written afresh over the earlier two, is left behind.
expect_file_cp936 Open.bat '@echo off\r\ntitle Vantoq_Kesrin快速创建文件夹 V1.0.1.0 二周年特别版\r\ndel Open.bat\r\n'
[[ "$(window_title)" != "Vantoq_Kesrin快速创建文件夹 V1.0.1.0 二周年特别版" ]] ||
    fail "the title command ran although no batch file could start"

send_keys x
wait_for_text "[0]:退出软件"
expect_cursor 49 2
send_keys 0
wait_for_text "请按[Q]键升级软件，或按任意键退出"
send_keys x
expect_exit_status 0
