# shellcheck shell=bash
# shellcheck disable=SC2034  # the scenarios and the backends read what is set here
# The copies of the program: each started in a tmux pane of its own, stopped, waited for, and
# the terminal it leaves behind.
# The words are described in ../README.md; lib.sh loads this file.

tmux_cmd() { LC_ALL=C.UTF-8 tmux -S "$ROOT/tmux.sock" -f "$ROOT/tmux.conf" "$@"; }

instance_dir() { echo "$ROOT/instances/$INSTANCE"; }

# instance NAME: the words below act on the copy NAME from now on; "first" is the one a scenario
# starts unless it says otherwise. A second copy in the same working folder:
#   instance second; start; wait_for "..."; instance first
instance() {
    [[ "$1" =~ ^[a-z0-9_]+$ ]] || setup_fail "an instance is named in lower-case letters: $1"
    INSTANCE="$1"
}

# window_size COLUMNS ROWS: the copies started from now on get a pane of that size (80x22, the
# window the program sets, unless a scenario asks for another).
window_size() {
    [[ "$1" =~ ^[0-9]+$ && "$2" =~ ^[0-9]+$ ]] || setup_fail "window_size COLUMNS ROWS: $*"
    COLUMNS_WANTED="$1"
    ROWS_WANTED="$2"
}

# start [ARGUMENT...]: starts the copy in use in the working folder, on a pane of its own. A copy
# started again first loses its earlier run. The pane stays when the program has ended, so its
# last screen can be read; its exit status, process id and the terminal settings before and
# after land in the instance's folder. The program gets the scenario's exported variables as
# they are now (PATH with the stubs, EDITOR ...), apart from what the backend sets.
start() { start_in "$WORK" "$@"; }

# start_in FOLDER [ARGUMENT...]: start, in FOLDER (a host path) as the working folder instead:
# the working folder reached another way, a link to it say.
start_in() {
    local dir folder="$1"
    shift
    dir="$(instance_dir)"
    stop
    rm -rf "$dir"
    mkdir -p "$dir"
    [[ " ${INSTANCES[*]} " == *" $INSTANCE "* ]] || INSTANCES+=("$INSTANCE")
    export -p >"$dir/environment"
    if [[ -n "$SHOWN_BEFORE$TITLE_BEFORE" ]]; then
        printf '%s\n\033]2;%s\007' "$SHOWN_BEFORE" "$TITLE_BEFORE" >"$dir/before"
    fi
    local -a command
    backend_command command "$@"
    {
        # The scenario's variables as they were at the start, the pane's terminal type kept.
        cat <<'PANE'
term="$TERM"
for name in $(compgen -e); do unset "$name"; done
source "$1/environment"
export TERM="$term"
unset TMUX TMUX_PANE
# The shell's own words ("Terminated") in the C locale, where a check reads them; what it starts
# has the locale the scenario exported.
LC_ALL=C
export -n LC_ALL
cd "$2" || exit 111
# The program runs as a job of its own, in the foreground, as a shell on a terminal runs it:
# Ctrl-C and Ctrl-Z reach it and its children, and a stop signal stops it (the kernel ignores
# one for a process group that no shell watches). While it is stopped the shell waits for
# resume_program, then brings it back to the foreground, as "fg" does. The shell goes on to
# record the status when Ctrl-C ends the program.
set -m
trap : INT
# A stopped job breaks the shell out of any loop, so each stop is met by a call of its own.
while_stopped() {
    jobs -s >"$1/jobs"
    [ "$status" -ge 147 ] && [ "$status" -le 150 ] && [ -s "$1/jobs" ] || return 0
    : >"$1/stopped"
    until [ -f "$1/resume" ]; do sleep 0.05; done
    rm -f "$1/resume" "$1/stopped"
    fg %% >/dev/null
    status=$?
    while_stopped "$1"
}
stty -g >"$1/stty.before"
[ ! -f "$1/before" ] || cat "$1/before"
PANE
        printf '%s' "sh -c 'echo \$\$ >\"\$0\"; exec \"\$@\"' \"\$1/pid\""
        printf ' %q' "${command[@]}"
        echo
        cat <<'PANE'
status=$?
while_stopped "$1"
echo "$status" >"$1/status.part"
stty -g >"$1/stty.after"
mv "$1/status.part" "$1/status"
# What the shell would read from the terminal next: whatever the program left unread there.
if [ -n "${SCENARIO_SHELL_READS:-}" ]; then
    IFS= read -r -t 2 line
    printf '%s' "$line" >"$1/shell.part"
    mv "$1/shell.part" "$1/shell"
fi
# The terminal stays open: its end would hang up what the program left running there.
exec sleep 86400
PANE
    } >"$dir/pane.sh"
    tmux_cmd new-session -d -s "$INSTANCE" -x "$COLUMNS_WANTED" -y "$ROWS_WANTED" \
        "exec bash --noprofile --norc $(printf '%q ' "$dir/pane.sh" "$dir" "$folder")" ||
        setup_fail "tmux could not start a session"
}

# stop: ends the copy in use and its pane, whatever they are doing, and waits till they are gone.
stop() {
    local pane
    tmux_cmd has-session -t "=$INSTANCE" 2>/dev/null || return 0
    pane="$(tmux_cmd display-message -p -t "=$INSTANCE:" '#{pane_pid}')"
    tmux_cmd kill-session -t "=$INSTANCE"
    backend_stopped "$(instance_dir)"
    eventually 5 gone "$pane" || fail "the pane of \"$INSTANCE\" did not end"
}

# gone PID: the process has ended (one that nobody has reaped yet counts as ended).
gone() {
    local stat
    stat="$(cat "/proc/$1/stat" 2>/dev/null)" || return 0
    stat="${stat##*) }"
    [[ "${stat%% *}" == Z ]]
}

running() { [[ -f "$(instance_dir)/pane.sh" && ! -f "$(instance_dir)/status" ]]; }

expect_running() {
    running || fail "the program has ended (status $(cat "$(instance_dir)/status" 2>/dev/null))"
}

# wait_exit [SECONDS]: waits for the program to end; its status is in EXIT_STATUS.
wait_exit() {
    local seconds="${1:-$WAIT_SECONDS}"
    eventually "$seconds" test -f "$(instance_dir)/status" ||
        fail "the program has not ended after $seconds s"
    EXIT_STATUS="$(cat "$(instance_dir)/status")"
}

# after_report: the program has shown the report it ends on. The Windows program alone on its
# console (as under Wine in tmux, or after a double-click in Explorer) waits for a key before its
# window closes: its prompt is shown and a key pressed. The native build ends at once.
after_report() { backend_after_report; }

# expect_exit STATUS [SECONDS]
expect_exit() {
    wait_exit "${2:-$WAIT_SECONDS}"
    [[ "$EXIT_STATUS" == "$1" ]] || fail "the program ended with status $EXIT_STATUS, expected $1"
}

# expect_stopped: the program has been stopped (Ctrl-Z, SIGTSTP) and the shell waits.
expect_stopped() {
    eventually "$WAIT_SECONDS" test -f "$(instance_dir)/stopped" || fail "the program was not stopped"
}

# resume_program: the stopped program comes back to the foreground, as after "fg".
resume_program() {
    expect_stopped
    : >"$(instance_dir)/resume"
    eventually "$WAIT_SECONDS" is_missing "$(instance_dir)/stopped" || fail "the shell did not resume the program"
}

program_pid() { cat "$(instance_dir)/pid"; }

# shell_reads_after_program: from the next start on, a line is read from the terminal once the
# program has ended, as the shell the program was started from reads its next command.
shell_reads_after_program() { export SCENARIO_SHELL_READS=1; }

# expect_nothing_for_the_shell: the program has ended and left nothing on the terminal for that
# shell to read (shell_reads_after_program).
expect_nothing_for_the_shell() {
    wait_exit
    eventually "$WAIT_SECONDS" test -f "$(instance_dir)/shell" ||
        fail "the shell's read after the program did not end"
    expect_eq "what the shell read after the program" "$(cat "$(instance_dir)/shell")" ""
}

# shown_before_start TEXT TITLE: from the next start on, the pane shows TEXT (a row of its own)
# and has the window title TITLE before the program starts, as a user's terminal has its own.
shown_before_start() {
    SHOWN_BEFORE="$1"
    TITLE_BEFORE="$2"
}

# The terminal's settings now, read from outside (while the program is stopped, say).
pane_settings() {
    stty -g -F "$(tmux_cmd display-message -p -t "=$INSTANCE:" '#{pane_tty}')"
}

# expect_user_settings: the terminal has the settings it had before the program.
expect_user_settings() {
    expect_eq "terminal settings" "$(pane_settings)" "$(cat "$(instance_dir)/stty.before")"
}

# The terminal's modes as tmux keeps them: the alternate screen, the keypad and cursor-key
# modes, the scroll margins (from 0) and whether the cursor shows.
terminal_modes() {
    tmux_cmd display-message -p -t "=$INSTANCE:" \
        'alternate=#{alternate_on} keypad=#{keypad_flag} cursor-keys=#{keypad_cursor_flag} margins=#{scroll_region_upper}-#{scroll_region_lower} cursor=#{cursor_flag}'
}

# expect_user_screen: the user's own screen, with the modes a shell has (no alternate screen,
# keypad and cursor keys as typed, full margins, cursor shown) and no colours left in its text.
expect_user_screen() {
    expect_eq "the terminal's modes" "$(terminal_modes)" \
        "alternate=0 keypad=0 cursor-keys=0 margins=0-$((ROWS_WANTED - 1)) cursor=1"
    local coloured
    coloured="$(tmux_cmd capture-pane -p -e -t "=$INSTANCE:" | grep -c $'\e\\[[0-9;]*[1-9][0-9;]*m')"
    expect_eq "rows with colours" "$coloured" 0
}

# damage_screen: bytes that are not the program's land on its terminal, as when another program
# wrote there or the window garbled; a redraw must mend them.
damage_screen() {
    printf '\033[H\033[2J damaged \033[5;5H damaged' >"$(tmux_cmd display-message -p -t "=$INSTANCE:" '#{pane_tty}')"
    eventually "$WAIT_SECONDS" screen_has damaged || fail "the screen could not be damaged"
}

# The terminal settings after the program are those before it.
expect_terminal_restored() {
    local dir
    dir="$(instance_dir)"
    [[ -f "$dir/stty.after" ]] || fail "the terminal settings after the run are missing"
    expect_eq "terminal settings after the program" "$(cat "$dir/stty.after")" \
        "$(cat "$dir/stty.before")"
}

# run_without_console OUTPUT [ERRORS]: the program with no console (standard input from
# /dev/null, its output into OUTPUT, its standard error into ERRORS or OUTPUT too); EXIT_STATUS is
# its status, 124 if it had to be stopped. Each backend says how it starts it (without_console).
run_without_console() {
    if [[ $# -ge 2 ]]; then
        without_console >"$1" 2>"$2"
    else
        without_console >"$1" 2>&1
    fi
    EXIT_STATUS=$?
}
