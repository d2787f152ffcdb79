# shellcheck shell=bash
scenario_only native "POSIX signals and job control: a Windows console program gets none of them"
# Ended by a signal at the main menu, during a line input and while a child runs: the program
# ends the usual way for that signal and gives the terminal back, and a child it was waiting for
# (the stand-in interpreter and the editor the stand-in runs on the terminal) goes with it
# instead of staying behind on the terminal.

# An editor that stays open: it notes its process id and its parent's (the stand-in's), then
# waits until a signal ends it.
mkdir -p "$ROOT/bin"
cat >"$ROOT/bin/slow-editor" <<EDITOR
#!/bin/sh
PATH=/usr/bin:/bin
echo "\$\$ \$PPID" >'$ROOT/editor.pids.part'
mv '$ROOT/editor.pids.part' '$ROOT/editor.pids'
exec sleep 60
EDITOR
chmod +x "$ROOT/bin/slow-editor"
export EDITOR="$ROOT/bin/slow-editor" VISUAL="$ROOT/bin/slow-editor"

# send_signal SENDER SIGNAL: "kill" sends it to the program alone, "press" types the key, which
# the terminal turns into a signal for every process on it.
send_signal() {
    if [[ "$1" == kill ]]; then signal_program "$2"; else press "$2"; fi
}

# expect_gone PID...: each process ends within two seconds.
expect_gone() {
    local pid
    for pid in "$@"; do
        eventually 2 gone "$pid" ||
            fail "process $pid ($(ps -o args= -p "$pid")) outlived the program"
    done
}

# how the signal comes, and the exit status the shell then sees
ways=("kill TERM 143" "press C-c 130" "kill HUP 129")

for way in "${ways[@]}"; do
    read -r sender sig status <<<"$way"
    start_at_menu
    send_signal "$sender" "$sig"
    expect_exit "$status"
    expect_terminal_restored
done

for way in "${ways[@]}"; do
    read -r sender sig status <<<"$way"
    start_at_menu
    press 3
    wait_for "[1]默认保存目录"
    press 2
    wait_for "$LOCATION_PROMPT"
    type_text "half a path"
    wait_for "half a path"
    send_signal "$sender" "$sig"
    expect_exit "$status"
    expect_terminal_restored
done

# The pane's terminal stays open after the program, so nothing but the program's own end can end
# what it waited for.
for way in "${ways[@]}"; do
    read -r sender sig status <<<"$way"
    rm -f "$ROOT/editor.pids"
    start_at_menu
    press 1
    eventually "$WAIT_SECONDS" test -f "$ROOT/editor.pids" || fail "the editor never started"
    read -r editor interpreter <"$ROOT/editor.pids"
    send_signal "$sender" "$sig"
    expect_exit "$status"
    expect_gone "$editor" "$interpreter"
    expect_terminal_restored
done
