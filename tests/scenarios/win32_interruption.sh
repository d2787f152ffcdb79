# shellcheck shell=bash
scenario_only wine "the Win32 console's control handler; its POSIX counterpart, the signal handler, is proven by the unit tests of exit_signals"
# The Windows build's handler of the interrupt key and the closed window, part by part, each in a
# process of its own (tests/windows/interruption_check.cpp): a file the program makes while the
# handler begins is removed all the same, and none is made after; the interpreter the program
# waits for ends before the files go, and one that never ends holds the handler only a moment.
# Then the program run from a command prompt, interrupted with keys typed ahead: the prompt
# reads none of them after the program has ended.
helper="$(dirname "$PROGRAM")/test-helpers/interruption_check.exe"
[[ -f "$helper" ]] ||
    setup_fail "no $helper: build the Windows build ('cmake --build --preset windows')"

for part in making made-late child stuck-child; do
    mkdir -p "$SCRATCH/$part"
    status=0
    (cd "$SCRATCH/$part" && wine_env timeout 60 wine "$helper" "$part" held.txt) \
        >"$SCRATCH/$part.log" 2>&1 || status=$?
    expect_eq "the handler's part \"$part\" ($(tr -d '\r' <"$SCRATCH/$part.log"))" "$status" 0
done

# The command prompt leaves the interrupt key to the program and reads what waits after it.
lines=("根")
for ((i = 1; i < 300; i++)); do lines+=($'\t'"枝$i"); done
code_file "$DRIVE/outlines/tree.txt" "${lines[@]}"
export KEYS_LEFT
KEYS_LEFT="$(unix_in_wine "$SCRATCH/keys-left")"
program="$PROGRAM"
PROGRAM="$helper"
start prompt "$(unix_in_wine "$program")"
PROGRAM="$program"
to_menu
build_from "$(win_path "$DRIVE/outlines/tree.txt")"
eventually "$BUILD_SECONDS" test -d "$WORK/根/枝2" || fail "the build did not begin"
type_text "echo typed ahead"
press Enter
settle
interrupt_at "md " ctrl_c
expect_interrupted ctrl_c
wait_exit
[[ ! -d "$WORK/根/枝299" ]] || fail "the build had ended before the interrupt key"
eventually "$WAIT_SECONDS" test -f "$SCRATCH/keys-left" || fail "the prompt never read what was left"
expect_eq "keys left for the prompt" "$(cat "$SCRATCH/keys-left")" 0
