#!/usr/bin/env bash
# Menu "0": the farewell screen, the clean-up of the working files, and [Q] handing the update
# page to the browser.
. "${BASH_SOURCE[0]%/*}/lib.sh" || exit 1
e2e_init "$1"
e2e_fake_programs
e2e_desktop_session

farewell=("感谢使用该软件！" "软件来自：Vantoq系统工具" "软件版本：1.0.1.0 二周年特别版"
    "请按[Q]键升级软件，或按任意键退出")

# leave_with KEY...: from the main menu to the farewell, then KEY.
leave_with() {
    e2e_type "0"
    e2e_wait_for "请按[Q]键升级软件，或按任意键退出"
    e2e_expect_screen "${farewell[@]}"
    e2e_expect_cursor 1,5
    e2e_press "$@"
    e2e_expect_eq "exit status" "$(e2e_wait_exit)" 0
}

# The working files, in whatever letter case they were left; beside them files and folders
# that only look like them.
for name in CODES.TXT Learn.Txt path.txt Fixit.BAT new.txt NEW.BAT; do
    printf 'x' >"$E2E_WORK/$name"
done
printf 'x' >"$E2E_WORK/Codes.Txt.bak"
printf 'x' >"$E2E_WORK/keep.txt"
mkdir -p "$E2E_WORK/邻居" "$E2E_ROOT/elsewhere"
printf 'x' >"$E2E_WORK/邻居/Codes.Txt"
printf 'x' >"$E2E_WORK/邻居/fixit.bat"
printf 'x' >"$E2E_ROOT/elsewhere/Learn.Txt"

# Any key but Q, one without a character too, ends the program on the farewell screen.
e2e_start
e2e_to_menu
leave_with Up
e2e_expect_final_screen "${farewell[@]}"
e2e_expect_eq "xdg-open calls" "$(e2e_log xdg-open.log)" ""
e2e_expect_files "$E2E_WORK" Codes.Txt.bak keep.txt
e2e_expect_files "$E2E_WORK/邻居" Codes.Txt fixit.bat
e2e_expect_files "$E2E_ROOT/elsewhere" Learn.Txt

# Q or q: the update page goes to the browser, and the program ends on a cleared screen.
calls=0
for key in Q q; do
    e2e_start
    e2e_to_menu
    leave_with "$key"
    calls=$((calls + 1))
    e2e_wait_log xdg-open.log "$calls"
    e2e_expect_eq "xdg-open handed, after $key" "$(e2e_log xdg-open.log | tail -n 1)" \
        "https://tolvandrick.example/update"
    e2e_expect_final_screen
done

# With no desktop there is no browser to hand it to; the program ends all the same.
unset DISPLAY
e2e_start
e2e_to_menu
leave_with Q
e2e_expect_final_screen
e2e_settle
e2e_expect_eq "xdg-open calls" "$(e2e_log xdg-open.log | wc -l)" "$calls"
e2e_pass "farewell"
