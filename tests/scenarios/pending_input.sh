# shellcheck shell=bash
# Keys and pasted text still waiting when the program ends never reach the shell it was started
# from: a text of many lines pasted at the location prompt, whose first line is not found, and
# keys typed ahead while a build runs, the program then ended by its menus or by a signal; the
# shell afterwards reads nothing of them.
# Under Wine the console reads the terminal itself, so nothing is left there once Wine has ended,
# with or without the program's part; on Windows the command prompt the program was started from
# reads the same console input, which the program empties as it ends.
shell_reads_after_program

# Lines a shell would run, more than the program reads from the terminal at once. Under Wine a
# paste that tmux writes to the terminal in more than one piece may still be arriving when the
# console is gone (seen on a loaded machine of two cores): there it is one piece, which still
# holds more keys than the program reads.
commands() {
    local text="" i
    for ((i = 0; i < $(by_build native 40 wine 12); i++)); do text+="touch '$SCRATCH/ran-$i'$1"; done
    printf '%s' "$text"
}
expect_nothing_ran() {
    expect_nothing_for_the_shell
    expect_eq "files the waiting lines made" "$(find "$SCRATCH" -name 'ran-*')" ""
}

start_at_menu
press 3
wait_for "[1]默认保存目录"
press 2
wait_for "$LOCATION_PROMPT"
paste_text "nowhere.txt"$'\n'"$(commands $'\n')"
if only_on native "the POSIX terminal marks a paste: the line input takes its first line, and \
Enter is the user's to press; the Windows console hands the paste on as typed keys"; then
    wait_for "nowhere.txt"
    press Enter
    expect_farewell_screen "无法找到 nowhere.txt 记录文件！"
    press x
fi
expect_exit 0
expect_nothing_ran

# During a build the program reads no keys: keys typed then wait, and then answer the completion
# line, the menu's "0" and the farewell; what follows them is left.
lines=("根")
for ((i = 1; i < "$(by_build native 400 wine 60)"; i++)); do lines+=($'\t'"枝$i"); done
code_file "$DRIVE/outlines/tree.txt" "${lines[@]}"
start_at_menu
build_from "$(win_path "$DRIVE/outlines/tree.txt")"
eventually "$BUILD_SECONDS" test -d "$WORK/根/枝2" || fail "the build did not begin"
type_text "x0x$(commands '; ')"
expect_exit 0 "$BUILD_SECONDS"
expect_nothing_ran

if only_on native "POSIX signals: a Windows console program gets none"; then
    # A build long enough to be running still when the signal comes.
    for ((i = ${#lines[@]}; i < 5000; i++)); do lines+=($'\t'"枝$i"); done
    code_file "$DRIVE/outlines/long.txt" "${lines[@]}"
    rm -rf "${WORK:?}/根"
    start_at_menu
    build_from "$(win_path "$DRIVE/outlines/long.txt")"
    eventually "$BUILD_SECONDS" test -d "$WORK/根/枝2" || fail "the build did not begin"
    type_text "$(commands '; ')"
    signal_program TERM
    expect_exit 143
    [[ ! -d "$WORK/根/枝4999" ]] || fail "the build had ended before the signal"
    expect_nothing_ran
fi
