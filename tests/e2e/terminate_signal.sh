#!/usr/bin/env bash
# Ended by a signal at the main menu: the program ends the usual way for that signal and
# gives the terminal back.
. "${BASH_SOURCE[0]%/*}/lib.sh" || exit 1
e2e_init "$1"

# how the signal comes, and the exit status the shell then sees
for way in "kill TERM 143" "press C-c 130" "kill HUP 129"; do
    read -r sender signal status <<<"$way"
    e2e_start
    e2e_wait_for "请按任意键继续..."
    e2e_type "x"
    e2e_wait_for "[0]:退出软件"
    if [ "$sender" = kill ]; then
        kill -s "$signal" "$(e2e_pid)" || e2e_fail "no program to signal"
    else
        e2e_press "$signal"
    fi
    e2e_expect_eq "exit status after $sender $signal" "$(e2e_wait_exit)" "$status"
    e2e_expect_terminal_restored
done
e2e_pass "signals at the menu"
