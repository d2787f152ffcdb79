#!/usr/bin/env bash
# Ended by a signal at the main menu, during a line input and while a child runs: the program
# ends the usual way for that signal and gives the terminal back, and a child it was waiting for
# (the stand-in interpreter and the editor the stand-in runs on the terminal) goes with it
# instead of staying behind on the terminal.
. "${BASH_SOURCE[0]%/*}/lib.sh" || exit 1
e2e_init "$1"

# An editor that stays open: it notes its process id and its parent's (the stand-in's), then
# waits until a signal ends it.
mkdir -p "$E2E_ROOT/bin"
cat >"$E2E_ROOT/bin/slow-editor" <<EDITOR
#!/bin/sh
echo "\$\$ \$PPID" >'$E2E_ROOT/editor.pids.part'
mv '$E2E_ROOT/editor.pids.part' '$E2E_ROOT/editor.pids'
exec sleep 60
EDITOR
chmod +x "$E2E_ROOT/bin/slow-editor"
export EDITOR="$E2E_ROOT/bin/slow-editor" VISUAL="$E2E_ROOT/bin/slow-editor"
unset DISPLAY WAYLAND_DISPLAY

# signal SENDER SIGNAL: "kill" sends it to the program alone, "press" types the key, which the
# terminal turns into a signal for every process on it.
signal() {
    if [ "$1" = kill ]; then
        kill -s "$2" "$(e2e_pid)" || e2e_fail "no program to signal"
    else
        e2e_press "$2"
    fi
}

# gone PID...: each process ends within two seconds.
gone() {
    local pid tries
    for pid in "$@"; do
        tries=20
        while kill -0 "$pid" 2>/dev/null; do
            [ "$tries" -gt 0 ] ||
                e2e_fail "process $pid ($(ps -o args= -p "$pid")) outlived the program"
            sleep 0.1
            tries=$((tries - 1))
        done
    done
}

# how the signal comes, and the exit status the shell then sees
ways=("kill TERM 143" "press C-c 130" "kill HUP 129")

for way in "${ways[@]}"; do
    read -r sender sig status <<<"$way"
    e2e_start
    e2e_to_menu
    signal "$sender" "$sig"
    e2e_expect_eq "exit status after $sender $sig at the menu" "$(e2e_wait_exit)" "$status"
    e2e_expect_terminal_restored
done

for way in "${ways[@]}"; do
    read -r sender sig status <<<"$way"
    e2e_start
    e2e_to_menu
    e2e_type "3"
    e2e_wait_for "[1]默认保存目录"
    e2e_type "2"
    e2e_wait_for "请输入代码所在位置"
    e2e_type "half a path"
    e2e_wait_for "half a path"
    signal "$sender" "$sig"
    e2e_expect_eq "exit status after $sender $sig in a line input" "$(e2e_wait_exit)" "$status"
    e2e_expect_terminal_restored
done

E2E_LINGER=5
for way in "${ways[@]}"; do
    read -r sender sig status <<<"$way"
    rm -f "$E2E_ROOT/editor.pids"
    e2e_start
    e2e_to_menu
    e2e_type "1"
    tries=100
    until [ -f "$E2E_ROOT/editor.pids" ]; do
        [ "$tries" -gt 0 ] || e2e_fail "the editor never started"
        sleep 0.1
        tries=$((tries - 1))
    done
    read -r editor interpreter <"$E2E_ROOT/editor.pids"
    signal "$sender" "$sig"
    e2e_expect_eq "exit status after $sender $sig while a child runs" "$(e2e_wait_exit)" "$status"
    gone "$editor" "$interpreter"
    e2e_expect_terminal_restored
done
e2e_pass "signals at the menu, in a line input and while a child runs"
