# shellcheck shell=bash
# One copy of the program per working folder. A copy started where another runs (first or
# second, through a link to the folder too) says so on one row before it writes or runs
# anything, waits for a key and ends with status 1; the copy that runs goes on untouched, also in
# the middle of a long build, which ends complete. The claim goes with the copy that holds it,
# however it ends (kill -9 too), and leaves nothing behind.
TAKEN="另一个本软件正在此文件夹中运行，请按任意键退出"

install_recording_editor

# expect_refused: the copy in use found the folder taken.
expect_refused() {
    wait_for "$TAKEN" "$START_SECONDS"
    expect_screen "$TAKEN"
    expect_cursor 1 2
    settle
    expect_running
    press x
    expect_exit 1
}

# The first copy at its menu, the working folder as it left it.
instance first
start_at_menu
expect_files "$WORK"
instance second
start
expect_refused
expect_files "$WORK"
instance first
expect_main_menu
press 1
expect_main_menu
expect_file Learn.Txt
leave
expect_files "$WORK"

# The other order; then, the one that held the folder gone, a new copy starts.
instance second
start_at_menu
instance first
start
expect_refused
instance second
leave
instance first
start_at_menu
leave

# The same folder through a link to it.
ln -s "$WORK" "$DRIVE/link" || setup_fail "cannot make a link to the working folder"
instance first
start_at_menu
instance second
start_in "$DRIVE/link"
expect_refused
instance first
expect_main_menu

# Killed outright, the copy leaves the folder free and nothing in it.
kill -KILL "$(program_pid)" || fail "no program to kill"
wait_exit
expect_files "$WORK"
instance second
start_in "$DRIVE/link"
to_menu
leave

# A second copy while the first builds: the build goes on to its end, every folder made. Under
# Wine each folder costs a start of cmd.exe, so the outline is shorter there: long enough that
# the second copy is refused while the build is still on its way.
lines="$(by_build native 3000 wine 100)"
outline=("大树")
wanted=("大树")
for ((i = 1; i < lines; i++)); do
    outline+=($'\t'"枝$i")
    wanted+=("大树/枝$i")
done
code_file "$DRIVE/outlines/big.txt" "${outline[@]}"
instance first
start_at_menu
build_from "$(win_path "$DRIVE/outlines/big.txt")"
eventually "$BUILD_SECONDS" test -d "$WORK/大树/枝10" || fail "the build did not begin"
instance second
start
expect_refused
[[ ! -d "$WORK/大树/枝$((lines - 1))" ]] ||
    fail "the build had ended before the second copy was refused: too short an outline to show it"
instance first
expect_build_done
expect_folders "$WORK" "${wanted[@]}"
expect_files "$WORK"
leave

if only_on native "a program the stand-in leaves running (a desktop's editor) is the native \
build's own child; Windows starts the children without any handle of the program's"; then
    # The editor that start opens in a desktop session goes on after the program has ended: it
    # must not keep the folder taken.
    mkdir -p "$ROOT/bin"
    cat >"$ROOT/bin/xdg-open" <<STUB
#!/bin/sh
PATH=/usr/bin:/bin
echo \$\$ >'$ROOT/editor.pid'
exec sleep 60
STUB
    chmod +x "$ROOT/bin/xdg-open"
    export DISPLAY=:scenario
    instance first
    start_at_menu
    press 1
    expect_main_menu
    eventually "$WAIT_SECONDS" test -s "$ROOT/editor.pid" || fail "the editor never started"
    at_exit kill "$(cat "$ROOT/editor.pid")"
    leave
    kill -0 "$(cat "$ROOT/editor.pid")" || fail "the editor did not stay open"
    instance second
    start_at_menu
    leave
fi
