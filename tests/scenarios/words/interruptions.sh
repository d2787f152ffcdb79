# shellcheck shell=bash
# shellcheck disable=SC2034  # the scenarios and the backends read what is set here
# The interruptions, landed the moment the program hands a command to the interpreter.
# The words are described in ../README.md; lib.sh loads this file.

# The ways a run is interrupted: the interrupt key (Ctrl-C), the terminal or console window
# closed, SIGTERM to the program, kill -9 of the program, and kill -9 of the interpreter running
# the command (the program goes on).
INTERRUPTIONS=(ctrl_c closed term kill kill_child)

# A helper of the tests (tests/support), built with the native build.
test_helper() {
    local helper="${TOLVANDRICK_BUILD_DIR:-$SCENARIOS_DIR/../../build/native}/tests/support/$1"
    [[ -x "$helper" ]] || setup_fail "no test helper $helper: build the native build with its tests"
    echo "$helper"
}

# interrupt_at COMMAND WAY [DELAY]: arms an interruption of the copy in use: the moment the
# program hands a command holding COMMAND to the interpreter (it writes it into Open.bat), and
# DELAY milliseconds later (0), WAY lands. expect_interrupted waits for it.
interrupt_at() { interrupt_when_written Open.bat "$1" "$2" "${3:-0}"; }

# interrupt_when_written NAME TEXT WAY DELAY: the same, the moment a file NAME of the working
# folder is written holding TEXT ("" for anything).
interrupt_when_written() {
    local ready="$ROOT/interrupt.ready" helper
    helper="$(test_helper when_written)"
    rm -f "$ready"
    local -a action
    backend_interruption action "$3"
    "$helper" "$ready" "$WORK" "$1" "$2" "$4" "${action[@]}" >"$ROOT/interrupt.log" 2>&1 &
    INTERRUPTER=$!
    eventually 5 test -f "$ready" ||
        setup_fail "when_written did not start: $(cat "$ROOT/interrupt.log")"
}

# fill_disk_when_written NAME TEXT FILE: the moment a file NAME of the working folder is written
# holding TEXT, FILE is written until its disk is full (a user's large file). expect_interrupted
# waits for it, as for an interruption (WAY "fill").
fill_disk_when_written() {
    local ready="$ROOT/interrupt.ready" helper
    helper="$(test_helper when_written)"
    rm -f "$ready"
    "$helper" "$ready" "$WORK" "$1" "$2" 0 fill "$3" >"$ROOT/interrupt.log" 2>&1 &
    INTERRUPTER=$!
    eventually 5 test -f "$ready" ||
        setup_fail "when_written did not start: $(cat "$ROOT/interrupt.log")"
}

# expect_interrupted WAY: the interruption armed has landed, and the program has ended (unless only
# its interpreter was killed); no interpreter of the run is left.
expect_interrupted() {
    local status=0
    wait "$INTERRUPTER" || status=$?
    if [[ "$status" == 3 && "$1" == kill_child ]]; then
        # On a loaded machine the interpreter can finish its command before the signal, and the
        # program starts no other: the run goes on as one not interrupted, which every scenario's
        # kill_child branch accepts.
        note "the interpreter had ended before kill_child landed: nothing was interrupted"
        return
    fi
    [[ "$status" == 0 ]] || fail "the interruption $1 did not land: $(cat "$ROOT/interrupt.log")"
    [[ "$1" == kill_child || "$1" == fill ]] || backend_expect_interrupted "$1"
}

# cleans_up WAY: the program hears of WAY before it ends, so it removes what it holds. Windows
# gives a console program its control events for the key and the closed window (and a logoff or
# shutdown); under Wine only the key arrives as one.
cleans_up() { backend_cleans_up "$1"; }
