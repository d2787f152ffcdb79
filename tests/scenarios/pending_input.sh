# shellcheck shell=bash
# Keys and pasted text still waiting when the program ends never reach the shell it was started
# from: a multi-line text pasted at the location prompt ends the program (its first line is not
# found, its next byte answers the farewell), and the shell afterwards reads nothing of the rest;
# the same for text pasted while a build runs, the program then ended by its menu or by a signal.
# Under Wine the console reads the terminal itself, so nothing is left there once Wine has ended,
# with or without the program's part; on Windows the command prompt the program was started from
# reads the same console input, which the program empties as it ends.
shell_reads_after_program

# pasted LINE...: the lines as one paste, each ended by a line end, long enough that the program
# cannot have read it all at once.
pasted() {
    local text="" line
    for line in "$@"; do text+="$line"$'\n'; done
    for ((i = 0; i < 40; i++)); do text+="touch '$SCRATCH/ran-$i'"$'\n'; done
    printf '%s' "$text"
}
expect_nothing_ran() {
    expect_nothing_for_the_shell
    expect_eq "files the pasted lines made" "$(find "$SCRATCH" -name 'ran-*')" ""
}

start_at_menu
press 3
wait_for "[1]默认保存目录"
press 2
wait_for "$LOCATION_PROMPT"
paste_text "$(pasted nowhere.txt)"
expect_exit 0
expect_nothing_ran

# During a build the program reads no keys: what is pasted then waits, and then drives the
# menus: the key the completion line waits for, then "0" and the farewell's key.
lines=("根")
for ((i = 1; i < "$(by_build native 400 wine 60)"; i++)); do lines+=($'\t'"枝$i"); done
code_file "$DRIVE/outlines/tree.txt" "${lines[@]}"
start_at_menu
build_from "$(win_path "$DRIVE/outlines/tree.txt")"
eventually "$BUILD_SECONDS" test -d "$WORK/根/枝2" || fail "the build did not begin"
paste_text "$(pasted x0x)"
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
    paste_text "$(pasted)"
    signal_program TERM
    expect_exit 143
    [[ ! -d "$WORK/根/枝4999" ]] || fail "the build had ended before the signal"
    expect_nothing_ran
fi
