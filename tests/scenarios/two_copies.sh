# shellcheck shell=bash
# One copy of the program per working folder. A copy started where another runs (first or
# second, through a link to the folder too) says so before it writes or runs anything, with the
# other's process number and how to end it where its window is gone (Wine leaves a copy running
# unseen when its console window is closed), waits for a key and ends with status 1; the copy
# that runs goes on untouched, also in the middle of a long build, which ends complete. The
# claim goes with the copy that holds it, however it ends (kill -9 too), and leaves nothing
# behind.
install_recording_editor

# expect_refused: the copy in use found the folder taken; OTHER_NUMBER is the process number it
# named.
expect_refused() {
    wait_for "另一个本软件（进程号 " "$START_SECONDS"
    OTHER_NUMBER="$(screen | tr -d '\n' | sed -n 's/.*进程号 \([0-9]*\)）.*/\1/p')"
    [[ -n "$OTHER_NUMBER" ]] || fail "the refusal names no process number"
    local ending
    ending="$(by_build native "可运行 kill $OTHER_NUMBER 将它结束" \
        wine "可运行 taskkill /f /pid $OTHER_NUMBER 将它结束")"
    local text="另一个本软件（进程号 $OTHER_NUMBER）正在此文件夹中运行，请先将它退出；找不到它的窗口时，$ending，然后重试，按任意键退出"
    # Wine's console wraps a row of wide characters where the terminal does not (wine.sh): the
    # rows are compared as one text there.
    if [[ "$BACKEND" == native ]]; then
        expect_wrapped_text 1 "$text"
    else
        local shown
        shown="$(screen | tr -d '\n ')"
        [[ "$shown" == "${text// /}" ]] || fail "the refusal reads \"$shown\", expected \"$text\""
    fi
    settle
    expect_running
    press x
    expect_exit 1
}

# end_as_told: the other copy ended as the refusal says.
end_as_told() {
    if [[ "$BACKEND" == native ]]; then
        kill "$OTHER_NUMBER" || fail "no process $OTHER_NUMBER to end"
    else
        run_wine taskkill /f /pid "$OTHER_NUMBER" >/dev/null 2>&1 ||
            fail "taskkill found no process $OTHER_NUMBER"
    fi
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
[[ "$BACKEND" != native ]] || second_pid="$(program_pid)"
instance first
start
expect_refused
[[ "$BACKEND" != native ]] || expect_eq "the process the refusal names" "$OTHER_NUMBER" "$second_pid"
instance second
leave
instance first
start_at_menu
leave

# The copy that holds the folder out of the user's sight (its window closed under Wine, its
# terminal gone elsewhere): ended as the refusal says, it frees the folder, and the same start
# works.
instance second
start_at_menu
instance first
start
expect_refused
end_as_told
instance second
wait_exit "$WAIT_SECONDS"
instance first
start_at_menu
leave
expect_files "$WORK"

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
