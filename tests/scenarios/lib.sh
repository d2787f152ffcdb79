# shellcheck shell=bash
# shellcheck disable=SC2034  # the scenarios and the backends read what is set here
# The scenario layer: the program driven as a user drives it, in an 80x22 tmux pane, on either
# build. run.sh loads this file, one backend (backends/native.sh: the native build with the
# stand-in interpreter; backends/wine.sh: the Windows build under Wine) and then the scenario,
# which is written once against the words below. README.md in this folder is the reference.
#
# Every failed check ends the scenario with status 1 and a report naming the scenario, the
# backend, what was expected and what was there: the screen with its cursor and title, the exit
# status, and the working folder.

set -uo pipefail

SCENARIOS_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
COLUMNS_WANTED=80
ROWS_WANTED=22

ROOT=""             # the scenario's own temporary folder
INSTANCE=first      # the copy of the program the words below act on
INSTANCES=()        # every copy started so far
SHOWN_BEFORE=""     # the text the pane shows before the program starts (shown_before_start)
TITLE_BEFORE=""     # and the window title it has then
EXPECTED_SHOWN=""   # the screen a failed screen check expected, for the report
EXIT_STATUS=""      # set by wait_exit
SHOWN=""            # set by wait_for_any

# ---- failures ------------------------------------------------------------------------------

# A piece of the test setup is missing: say what and how to get it. Never a skip.
setup_fail() {
    echo "SETUP FAILED: ${SCENARIO:-?} on ${BACKEND:-?}: $*" >&2
    exit 1
}

# Rows numbered for a report, one "NN|text" line each.
numbered() { awk '{ printf "%2d|%s\n", NR, $0 }'; }

fail() {
    {
        echo "FAIL: $SCENARIO on $BACKEND ($BACKEND_LABEL): $*"
        if [[ -n "$EXPECTED_SHOWN" ]]; then
            echo "--- expected screen ---"
            screen_of_text "$EXPECTED_SHOWN" | numbered
        fi
        report_instance
        if [[ -n "${WORK:-}" && -d "$WORK" ]]; then
            echo "--- working folder $WORK ---"
            (cd "$WORK" && find . -mindepth 1 -printf '%M %8s %P\n' | LC_ALL=C sort -k3 | head -40)
            [[ -n "$(ls -A "$WORK")" ]] || echo "(empty)"
        fi
    } >&2
    exit 1
}

# The screen, cursor, title and state of the copy in use, for a report.
report_instance() {
    [[ -n "$ROOT" ]] || return 0
    local column line
    if tmux_cmd has-session -t "=$INSTANCE" 2>/dev/null; then
        read -r column line < <(cursor)
        echo "--- screen of \"$INSTANCE\" (cursor at column $column, row $line; title \"$(title)\") ---"
        screen_of_text "$(screen)" | numbered
    fi
    if [[ -f "$(instance_dir)/status" ]]; then
        echo "--- \"$INSTANCE\" ended with status $(cat "$(instance_dir)/status")"
    elif [[ -f "$(instance_dir)/pane.sh" ]]; then
        echo "--- \"$INSTANCE\" is still running"
    fi
}

expect_eq() {
    local what="$1" actual="$2" expected="$3"
    [[ "$actual" == "$expected" ]] || fail "$what: expected '$expected', got '$actual'"
}

note() { echo "NOTE: $*"; }

# Polls a check until it holds or SECONDS run out: a console program's screen changes in steps.
eventually() {
    local seconds="$1"
    shift
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.05
    done
}

# Time for keys already sent to be handled, where nothing on the screen will show it.
settle() { sleep "$SETTLE_SECONDS"; }

# locale_installed NAME: the locale is there to be used (zh_CN.UTF-8 is listed as zh_CN.utf8).
locale_installed() {
    local wanted="${1,,}"
    wanted="${wanted/utf-8/utf8}"
    locale -a 2>/dev/null | tr '[:upper:]' '[:lower:]' | grep -qxF -- "$wanted"
}

# ---- where each scenario may run -----------------------------------------------------------

# scenario_only BACKEND "REASON": the whole scenario runs on BACKEND only. Written as a line of
# its own at the top of the scenario: tests/scenarios/CMakeLists.txt and run.sh read it there.
scenario_only() {
    [[ "$BACKEND" == "$1" ]] || setup_fail "this scenario runs on $1 only: $2"
}

# scenario_locales LOCALE...: the locales the scenario runs under, each with a test of its own
# (scenario.NAME.BACKEND for zh_CN.UTF-8, scenario.NAME.BACKEND.en_US for en_US.UTF-8 ...); without
# the line, zh_CN.UTF-8 alone. Written as a line of its own at the top of the scenario, for
# tests/scenarios/CMakeLists.txt to read; a run by hand takes SCENARIO_LOCALE.
scenario_locales() { :; }

# only_on BACKEND "REASON": true on BACKEND; elsewhere it says that the part is left out and why.
#   if only_on native "a POSIX terminal pastes a dragged file in single quotes"; then ... fi
only_on() {
    [[ "$BACKEND" == "$1" ]] && return 0
    note "part for $1 only: $2"
    return 1
}

# by_build native VALUE wine VALUE: the value for this backend, where the two builds are meant to
# differ (texts of their own platform), not where Wine differs from Windows.
by_build() {
    case "$BACKEND" in
        "$1") printf '%s' "$2" ;;
        "$3") printf '%s' "$4" ;;
        *) setup_fail "by_build has no value for $BACKEND" ;;
    esac
}

# wine_differs "WHY" WINDOWS WINE: where Wine is known to differ from Windows. WINDOWS and WINE
# are checks (commands, mostly functions of the scenario): what Windows does, and so what the
# native build must do; and what Wine does instead. On the native build WINDOWS must hold. Under
# Wine, WINE must hold and WINDOWS must fail: once Wine does what Windows does, the check fails so
# that the entry goes.
wine_differs() {
    local why="$1" windows="$2" wine="$3"
    if [[ "$BACKEND" != wine ]]; then
        eval "$windows"
        return
    fi
    note "Wine is known to differ from Windows here: $why"
    eval "$wine"
    if (quiet_checks && eval "$windows") >/dev/null 2>&1; then
        fail "Wine now does what Windows does ($windows); drop this wine_differs entry: $why"
    fi
}

# In a subshell: failed checks end it without a report, and without waiting for a state that the
# checks before have shown to be there already.
quiet_checks() {
    # shellcheck disable=SC2317  # called by the checks that follow
    fail() { exit 1; }
    WAIT_SECONDS=0
}

# interpreter_code_page: the code page in which the command interpreter reads the lines of the
# program's batch files. Windows' cmd.exe follows the console's code page, which the start-up's
# "chcp 936" sets, and the stand-in reads CP936: 936. Wine's cmd.exe reads them in the OEM code
# page of its locale whatever chcp says (backends/wine.sh).
interpreter_code_page() { backend_interpreter_code_page; }

# as_interpreter_reads TEXT: TEXT (UTF-8), whose CP936 bytes the program writes into a batch
# file, as the interpreter reads them there, in UTF-8: TEXT itself where it reads CP936.
as_interpreter_reads() {
    local code_page
    code_page="$(interpreter_code_page)"
    if [[ "$code_page" == 936 ]]; then
        printf '%s' "$1"
        return
    fi
    printf '%s' "$1" | iconv -f UTF-8 -t CP936 | iconv -f "CP$code_page" -t UTF-8 ||
        setup_fail "the CP936 bytes of $1 are no text in code page $code_page"
}

# ---- the copies of the program -------------------------------------------------------------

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
        "bash --noprofile --norc $(printf '%q ' "$dir/pane.sh" "$dir" "$folder")" ||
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

# ---- interruptions -------------------------------------------------------------------------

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

# small_disk FOLDER KILOBYTES: FOLDER (made if missing, and emptied) is a file system of its own
# of that size, until the scenario ends: a tmpfs, or where none can be mounted a loop file of
# ext2. Root alone mounts either; the CI runs as root.
small_disk() {
    mkdir -p "$1"
    # Lazily: the panes' shells, ended a moment before, may still stand in it.
    if mount -t tmpfs -o "size=${2}k" tmpfs "$1" 2>/dev/null; then
        at_exit umount -l "$1"
        return
    fi
    local image="$ROOT/disk-$RANDOM.img"
    if ! { dd if=/dev/zero of="$image" bs=1k count="$2" 2>/dev/null &&
        mkfs.ext2 -q -F "$image" && mount -o loop "$image" "$1" 2>/dev/null; }; then
        setup_fail "cannot mount a small disk on $1 (a tmpfs or a loop file): run as root"
    fi
    at_exit umount -l "$1"
    rm -rf "$1/lost+found"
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

# user_files FILE...: files of the user's (host paths, or in the working folder) whose bytes are
# noted to compare: expect_user_files finds each as it was. The working folder's files beside them
# are the user's too: expect_only_user_files finds none of the program's there.
USER_FILES=()
user_files() {
    local file
    for file in "$@"; do USER_FILES+=("$(in_work "$file")"); done
    mkdir -p "$SCRATCH/user-files"
    md5sum "${USER_FILES[@]}" >"$SCRATCH/user-files/sums" || setup_fail "no such user's files"
}
user_files_unchanged() { md5sum --quiet -c "$SCRATCH/user-files/sums" >/dev/null 2>&1; }
expect_user_files() {
    eventually "$WAIT_SECONDS" user_files_unchanged ||
        fail "files of the user's changed: $(md5sum --quiet -c "$SCRATCH/user-files/sums" 2>&1 | head -5)"
}
expect_only_user_files() {
    local file names=()
    for file in "${USER_FILES[@]}"; do
        [[ "$(dirname "$file")" != "$WORK" ]] || names+=("$(basename "$file")")
    done
    expect_files "$WORK" "${names[@]}"
    expect_user_files
}

# cleans_up WAY: the program hears of WAY before it ends, so it removes what it holds. Windows
# gives a console program its control events for the key and the closed window (and a logoff or
# shutdown); under Wine only the key arrives as one.
cleans_up() { backend_cleans_up "$1"; }

# ---- keys ----------------------------------------------------------------------------------

# press KEY...: keys by tmux's names (x, 0, Enter, Escape, Up, F1, KPEnter, M-b, C-c ...), one
# after the other as a user presses them.
press() {
    local key
    for key in "$@"; do
        backend_key "$key" || fail "tmux could not send key $key"
    done
}

# type_text TEXT: typed as it stands (UTF-8 here; the program receives it in code page 936).
type_text() {
    tmux_cmd send-keys -t "=$INSTANCE:" -l -- "$1" || fail "tmux could not type $1"
    backend_after_typing
}

# paste_text TEXT: pasted as a terminal pastes, in bracketed-paste marks when the program has
# asked for them.
paste_text() {
    tmux_cmd set-buffer -b scenario -- "$1" || fail "tmux could not take the text to paste"
    tmux_cmd paste-buffer -p -d -b scenario -t "=$INSTANCE:" || fail "tmux could not paste $1"
    backend_after_typing
}

# ---- what the user sees --------------------------------------------------------------------

# The pane as rows of UTF-8 text, trailing blanks dropped. The circled digits take two columns in
# the window, as every two-byte character does, but tmux shows them one column wide: the blank
# column after one is left out, so a row reads as the program wrote it.
screen() {
    tmux_cmd capture-pane -p -t "=$INSTANCE:" |
        LC_ALL=C.UTF-8 sed -e 's/[[:space:]]*$//' -e 's/\([①②③④⑤⑥⑦⑧⑨⑩]\) /\1/g'
}

# scrollback LINES: the screen with that many lines scrolled off above it.
scrollback() { tmux_cmd capture-pane -p -S "-$1" -t "=$INSTANCE:"; }

# row N: row N (from 1) of the screen.
row() { screen | sed -n "${1}p"; }

# The cursor as "COLUMN ROW", both from 1 as the program counts them.
cursor() {
    local x y
    read -r x y < <(tmux_cmd display-message -p -t "=$INSTANCE:" '#{cursor_x} #{cursor_y}')
    echo "$((x + 1)) $((y + 1))"
}

title() { tmux_cmd display-message -p -t "=$INSTANCE:" '#{pane_title}'; }

screen_has() { [[ "$(screen)" == *"$1"* ]]; }

# wait_for TEXT [SECONDS]: until the screen shows TEXT.
wait_for() {
    local seconds="${2:-$WAIT_SECONDS}"
    eventually "$seconds" screen_has "$1" || fail "the screen never showed \"$1\" (${seconds} s)"
}

# wait_for_any TEXT...: until the screen shows one of them; SHOWN is the first it shows.
wait_for_any() {
    local deadline=$((SECONDS + BUILD_SECONDS)) text shown
    while true; do
        shown="$(screen)"
        for text in "$@"; do
            if [[ "$shown" == *"$text"* ]]; then
                SHOWN="$text"
                return
            fi
        done
        ((SECONDS < deadline)) || fail "the screen showed none of: $*"
        sleep 0.05
    done
}

# The whole screen the rows give: rows from 1, every other row blank.
screen_of() {
    local -a rows=("$@")
    local i
    for ((i = 0; i < ROWS_WANTED; i++)); do echo "${rows[i]:-}"; done
}

# A screen's text, its blank rows at the end included.
screen_of_text() {
    local -a rows
    mapfile -t rows <<<"$1"
    screen_of "${rows[@]}"
}

screen_is() { [[ "$(screen)" == "$1" ]]; }

# expect_screen ROW...: the whole screen holds these rows from row 1 and is blank below.
expect_screen() {
    local wanted
    wanted="$(screen_of "$@")"
    if ! eventually "$WAIT_SECONDS" screen_is "$wanted"; then
        EXPECTED_SHOWN="$wanted"
        fail "the screen differs from the expected one (rows that differ: $(differing_rows "$wanted"))"
    fi
}

differing_rows() {
    local -a wanted_rows seen_rows
    mapfile -t wanted_rows <<<"$1"
    mapfile -t seen_rows < <(screen)
    local i out=""
    for ((i = 0; i < ROWS_WANTED; i++)); do
        [[ "${wanted_rows[i]:-}" == "${seen_rows[i]:-}" ]] || out+=" $((i + 1))"
    done
    echo "${out# }"
}

row_is() { [[ "$(row "$1")" == "$2" ]]; }

# expect_row N TEXT
expect_row() {
    eventually "$WAIT_SECONDS" row_is "$1" "$2" ||
        fail "row $1 reads \"$(row "$1")\", expected \"$2\""
}

# The rows from N on joined, as a text wider than the window reads when it goes on in the rows
# below.
rows_from() { screen | sed -n "${1},\$p" | tr -d '\n'; }

# wrapped_rows TEXT: the rows TEXT takes on the pane, written from its first column, each without
# its trailing blanks, one a line. A character two columns wide (Chinese, the full-width marks)
# that would not fit at the end of a row starts the next, as the console and the terminal draw
# it. Compared row by row, a blank that falls on the last column of a row is not lost, as it is
# when the screen's rows are joined.
wrapped_rows() {
    local LC_ALL=C.UTF-8 # characters, not bytes; always run in a subshell
    local text="$1" row="" width=0 i char code wide
    for ((i = 0; i < ${#text}; i++)); do
        char="${text:i:1}"
        printf -v code '%d' "'$char"
        wide=1
        if ((code >= 0x1100 && code <= 0x115F || code >= 0x2E80 && code <= 0xA4CF ||
            code >= 0xAC00 && code <= 0xD7A3 || code >= 0xF900 && code <= 0xFAFF ||
            code >= 0xFE30 && code <= 0xFE4F || code >= 0xFF00 && code <= 0xFF60 ||
            code >= 0xFFE0 && code <= 0xFFE6 || code >= 0x20000)); then
            wide=2
        fi
        if ((width + wide > COLUMNS_WANTED)); then
            printf '%s\n' "${row%"${row##*[! ]}"}"
            row="" width=0
        fi
        row+="$char"
        width=$((width + wide))
    done
    printf '%s\n' "${row%"${row##*[! ]}"}"
}

# rows_hold_wrapped N TEXT [whole|only]: the rows from N hold TEXT as the pane wraps it, its last
# row at the start of its row (more may follow there); "whole": nothing follows on that row;
# "only": nothing follows on the screen.
rows_hold_wrapped() {
    local -a wanted seen
    mapfile -t wanted < <(wrapped_rows "$2")
    mapfile -t seen < <(screen | sed -n "${1},\$p")
    local last=$((${#wanted[@]} - 1)) i
    for ((i = 0; i < last; i++)); do
        [[ "${seen[i]:-}" == "${wanted[i]}" ]] || return 1
    done
    case "${3:-}" in
        whole) [[ "${seen[last]:-}" == "${wanted[last]}" ]] ;;
        only) [[ "${seen[last]:-}" == "${wanted[last]}" && -z "$(printf '%s' "${seen[@]:last+1}")" ]] ;;
        *) [[ "${seen[last]:-}" == "${wanted[last]}"* ]] ;;
    esac
}

# expect_wrapped_row N TEXT: TEXT stands at row N, going on in the rows below it as far as it
# reaches (a path, say, wider than the window).
expect_wrapped_row() {
    eventually "$WAIT_SECONDS" rows_hold_wrapped "$1" "$2" ||
        fail "the rows from $1 read \"$(rows_from "$1")\", expected them to begin with these rows:
$(wrapped_rows "$2" | numbered)"
}

# expect_wrapped_text N TEXT: as expect_wrapped_row, and the screen holds nothing below it.
expect_wrapped_text() {
    eventually "$WAIT_SECONDS" rows_hold_wrapped "$1" "$2" only ||
        fail "the rows from $1 read \"$(rows_from "$1")\", expected only these rows:
$(wrapped_rows "$2" | numbered)"
}

# expect_rows FIRST ROW...: consecutive rows from FIRST; the other rows are not looked at.
expect_rows() {
    local n="$1"
    shift
    local text
    for text in "$@"; do
        expect_row "$n" "$text"
        n=$((n + 1))
    done
}

cursor_is() { [[ "$(cursor)" == "$1 $2" ]]; }

# expect_cursor COLUMN ROW
expect_cursor() {
    eventually "$WAIT_SECONDS" cursor_is "$1" "$2" ||
        fail "the cursor stands at column/row $(cursor), expected $1 $2"
}

title_is() { [[ "$(title)" == "$1" ]]; }

expect_title() {
    eventually "$WAIT_SECONDS" title_is "$1" || fail "the window title is \"$(title)\", expected \"$1\""
}

# expect_final_screen ROW...: the program has ended and left this screen.
expect_final_screen() {
    wait_exit
    expect_screen "$@"
}

# ---- files and folders ---------------------------------------------------------------------

# Paths are taken in the working folder unless they begin with "/".
in_work() {
    [[ "${WORK:-}" == /* ]] || setup_fail "no working folder (run the scenario with run.sh)"
    if [[ "$1" == /* ]]; then echo "$1"; else echo "$WORK/$1"; fi
}

# win_path HOST_PATH: a place on the working folder's drive as the user types it, with the drive
# letter ("C:\My Files\a.txt" on the native build, the letter of the drive Wine maps).
win_path() {
    local path="$1" rest
    case "$path" in
        "$DRIVE") rest="" ;;
        "$DRIVE"/*) rest="${path#"$DRIVE"/}" ;;
        *) setup_fail "win_path: $path is not on the drive $DRIVE" ;;
    esac
    echo "$DRIVE_LETTER:\\${rest//\//\\}"
}

# shown_path HOST_PATH: a place on the drive as the program's rows name it: the host path on the
# native build (where a user of it finds the file), the Windows path under Wine.
shown_path() { by_build native "$(in_work "$1")" wine "$(win_path "$(in_work "$1")")"; }

# bytes_file PATH TEXT: the bytes of TEXT (printf escapes such as \xef, \r\n) as they stand.
bytes_file() {
    local path
    path="$(in_work "$1")"
    mkdir -p "$(dirname "$path")" || fail "cannot make the folder of $1"
    printf '%b' "$2" >"$path" || fail "cannot write $1"
}

# cp936_file PATH TEXT: TEXT (UTF-8 here, printf escapes such as \t and \r\n) in code page 936,
# as a user's editor on a Chinese Windows saves it.
cp936_file() {
    local path
    path="$(in_work "$1")"
    mkdir -p "$(dirname "$path")" || fail "cannot make the folder of $1"
    printf '%b' "$2" | iconv -f UTF-8 -t CP936 >"$path" || fail "cannot write $1 in code page 936"
}

# utf16_file PATH le|be TEXT: TEXT (UTF-8 here, printf escapes) in UTF-16 of that byte order with
# its byte-order mark, as Notepad's "Unicode" (le) and "Unicode big endian" (be) save it.
utf16_file() {
    local path mark charset
    path="$(in_work "$1")"
    case "$2" in
        le) mark='\xff\xfe' charset=UTF-16LE ;;
        be) mark='\xfe\xff' charset=UTF-16BE ;;
        *) setup_fail "utf16_file: le or be, not $2" ;;
    esac
    mkdir -p "$(dirname "$path")" || fail "cannot make the folder of $1"
    { printf '%b' "$mark" && printf '%b' "$3" | iconv -f UTF-8 -t "$charset"; } >"$path" ||
        fail "cannot write $1 in $charset"
}

# code_file PATH LINE...: a code file of these lines, CP936 with CR LF after each.
code_file() {
    local path="$1"
    shift
    path="$(in_work "$path")"
    mkdir -p "$(dirname "$path")" || fail "cannot make the folder of $path"
    printf '%s\r\n' "$@" | iconv -f UTF-8 -t CP936 >"$path" || fail "cannot write $path"
}

# user_charset: the charset of the files the program writes for the user (the tutorial), as
# iconv names it: CP936 on Windows, the locale's on the native build.
user_charset() { backend_user_charset; }

# file_text PATH: a file the program wrote (CP936, CR LF) as UTF-8 lines.
file_text() {
    local path
    path="$(in_work "$1")"
    iconv -f CP936 -t UTF-8 "$path" | tr -d '\r' || fail "unreadable in code page 936: $1"
}

# The checks of files and folders below wait, as the screen checks do, for the state to come
# about: under Wine the program goes on while a command it started still runs.

# expect_cp936_file PATH TEXT: the file's bytes are TEXT (as cp936_file writes it).
expect_cp936_file() {
    local bytes="$ROOT/wanted-bytes"
    printf '%b' "$2" | iconv -f UTF-8 -t CP936 >"$bytes" ||
        setup_fail "cannot convert the expected text of $1"
    expect_same_file "$1" "$bytes"
}

# expect_same_file PATH EXPECTED: byte for byte.
expect_same_file() {
    local path
    path="$(in_work "$1")"
    eventually "$WAIT_SECONDS" cmp -s "$path" "$2" && return
    [[ -f "$path" ]] || fail "no file $1"
    fail "$1 differs from what was expected:$(printf '\nfound:\n'; od -An -c "$path" | head -8
        printf 'expected:\n'; od -An -c "$2" | head -8)"
}

expect_file() { eventually "$WAIT_SECONDS" test -f "$(in_work "$1")" || fail "no file $1"; }
expect_dir() { eventually "$WAIT_SECONDS" test -d "$(in_work "$1")" || fail "no folder $1"; }

# expect_exists PATH... / expect_missing PATH...: files or folders (a dangling link counts).
expect_exists() {
    local path
    for path in "$@"; do
        eventually "$WAIT_SECONDS" test -e "$(in_work "$path")" || fail "missing: $path"
    done
}

is_missing() { [[ ! -e "$1" && ! -L "$1" ]]; }

expect_missing() {
    local path
    for path in "$@"; do
        eventually "$WAIT_SECONDS" is_missing "$(in_work "$path")" || fail "should not exist: $path"
    done
}

# Names one a line, sorted bytewise, empty ones dropped.
sorted_lines() { printf '%s\n' "$@" | sed '/^$/d' | LC_ALL=C sort; }

folders_under() { (cd "$1" && find . -mindepth 1 -type d -printf '%P\n' | LC_ALL=C sort); }

folders_are() { [[ -d "$1" && "$(folders_under "$1")" == "$2" ]]; }

# expect_folders ROOT PATH...: the folders under ROOT, at any depth, are exactly these (UTF-8
# names on disk, "/" between levels, in any order).
expect_folders() {
    local root wanted
    root="$(in_work "$1")"
    shift
    wanted="$(sorted_lines "$@")"
    eventually "$WAIT_SECONDS" folders_are "$root" "$wanted" && return
    [[ -d "$root" ]] || fail "no folder $root"
    fail "the folders under $root differ (< expected, > found):
$(diff <(echo "$wanted") <(folders_under "$root") | grep '^[<>]')"
}

files_in() {
    (cd "$1" && find . -mindepth 1 -maxdepth 1 ! -type d -printf '%P\n' | LC_ALL=C sort |
        paste -sd'|')
}

files_are() { [[ -d "$1" && "$(files_in "$1")" == "$2" ]]; }

# expect_files FOLDER NAME...: the files (anything but folders) directly in FOLDER are exactly
# these.
expect_files() {
    local folder wanted
    folder="$(in_work "$1")"
    shift
    wanted="$(sorted_lines "$@" | paste -sd'|')"
    eventually "$WAIT_SECONDS" files_are "$folder" "$wanted" && return
    [[ -d "$folder" ]] || fail "no folder $folder"
    expect_eq "files in $folder" "$(files_in "$folder")" "$wanted"
}

# A folder's entries with their times and checksums, to see that nothing was done to it.
folder_state() {
    (cd "$(in_work "${1:-.}")" && find . -print0 | LC_ALL=C sort -z |
        xargs -0 ls -ld --time-style=+%s.%N && find . -type f -print0 | LC_ALL=C sort -z |
        xargs -0 -r md5sum)
}

# The folders and files on the drive, "d NAME" or "f NAME" lines, sorted; the code files the
# scenario brings (outlines/) and the native build's profile (Users/) aside.
drive_listing() {
    (cd "$DRIVE" && find . -mindepth 1 \( -path ./outlines -o -path ./Users \) -prune -o \
        \( -type d -printf 'd %P\n' -o -type f -printf 'f %P\n' \) | LC_ALL=C sort)
}

# ---- the user's other programs -------------------------------------------------------------

# install_recording_editor: the program that opens text files (the .txt program on Windows,
# $VISUAL and $EDITOR on the native build) is a stub that writes down every file it is started
# on, with the file's size at that moment, and saves into it what editor_will_save gave it.
# On the native build it must come before start.
install_recording_editor() {
    backend_install_editor
}

# editor_will_save FILE: the next file the editor is started on gets FILE's bytes, as a user
# saves it.
editor_will_save() {
    cp "$1" "$ROOT/editor.save" || fail "no text for the editor: $1"
}

# The editor's calls so far, one "HOST_PATH<TAB>SIZE" line each.
editor_calls() { backend_editor_calls; }

editor_called() { (($(editor_calls | wc -l) >= $1)); }

# expect_editor_opened COUNT FILE SIZE: the editor has been started COUNT times in all, the last
# time on FILE (in the working folder unless absolute) while it held SIZE bytes. Names compare
# without regard to letter case, as Windows names do.
expect_editor_opened() {
    local count="$1" file size="$3" last called
    file="$(in_work "$2")"
    eventually "$WAIT_SECONDS" editor_called "$count" ||
        fail "the editor was started $(editor_calls | wc -l) times, expected $count"
    expect_eq "calls of the editor" "$(editor_calls | wc -l)" "$count"
    last="$(editor_calls | tail -n 1)"
    called="${last%%$'\t'*}"
    [[ "${called,,}" == "${file,,}" ]] ||
        fail "the editor was last started on \"$called\", expected $file"
    expect_eq "size of $2 when the editor opened it" "${last##*$'\t'}" "$size"
}

# install_recording_browser: the browser web addresses go to is a stub that writes each down
# (xdg-open, which Wine's explorer also hands addresses to). The native build hands an address to
# xdg-open only in a desktop session, so there it also makes one. A file handed to it goes to the
# recording editor where there is one, and is opened by the desktop where there is none. Before
# start.
install_recording_browser() {
    mkdir -p "$ROOT/bin"
    cat >"$ROOT/bin/xdg-open" <<EOF
#!/bin/sh
case "\$1" in
    *://*) printf '%s\n' "\$1" >>'$ROOT/browser.log' ;;
    *) if [ -x '$ROOT/bin/editor' ]; then exec '$ROOT/bin/editor' "\$1"; fi ;;
esac
EOF
    chmod +x "$ROOT/bin/xdg-open"
    backend_install_browser
}

# What a stub has noted in its LOG so far, one call a line.
logged_calls() { cat "$1" 2>/dev/null; }

logged_at_least() { (($(logged_calls "$1" | wc -l) >= $2)); }

# expect_logged_calls LOG WHAT COUNT [LAST]: COUNT calls noted in all, the last one LAST; WHAT
# names the calls, and the call last, in a failure.
expect_logged_calls() {
    local log="$1" what="$2" last="$3" count="$4"
    eventually "$WAIT_SECONDS" logged_at_least "$log" "$count" ||
        fail "$what: $(logged_calls "$log" | wc -l), expected $count"
    expect_eq "$what" "$(logged_calls "$log" | wc -l)" "$count"
    [[ $# -lt 5 ]] || expect_eq "$last" "$(logged_calls "$log" | tail -n 1)" "$5"
}

# The addresses handed to the browser so far, one a line.
browser_calls() { logged_calls "$ROOT/browser.log"; }

# expect_browser_calls COUNT [ADDRESS]: COUNT addresses in all, the last one ADDRESS.
expect_browser_calls() {
    expect_logged_calls "$ROOT/browser.log" "addresses handed to the browser" \
        "the address handed last" "$@"
}

# ---- the program's own screens -------------------------------------------------------------

STARTUP_ROWS=(
    "软件版本：1.0.1.0 二周年特别版"
    "软件更新处："
    "  ①精简软件，携带更小巧；"
    "  ②优化初始，变中文界面；"
    "  ③修复代码地址读取错误；"
    "  ④修复代码创文件夹错误；"
    "  ⑤修复默认代码查找错误；"
    "  ⑥修复Quessel官网网址错误；"
    "  ⑦增强使用后无记录残留；"
    "  ⑧新增绿色卸载软件项目；"
    "请按任意键继续..."
)
MAIN_MENU_ROWS=(
    "欢迎使用Vantoq - Tolvandrick软件"
    "软件将提供以下服务，请选择相对应的数字运作软件："
    "[1]:学习创建"
    "[2]:创建代码"
    "[3]:开始创建"
    "[4]:绿色卸载"
    "[0]:退出软件"
)
FAREWELL_ROWS=(
    "感谢使用该软件！"
    "软件来自：Vantoq系统工具"
    "软件版本：1.0.1.0 二周年特别版"
    "请按[Q]键升级软件，或按任意键退出"
)
LOCATION_MENU_ROWS=("代码文件在：" "[1]默认保存目录  [2]自定义  [0]返回主面板")
PROGRAM_TITLE="Vantoq_Kesrin快速创建文件夹 V1.0.1.0 二周年特别版"
LOCATION_PROMPT="请输入代码所在位置（支持拖动，发生错误概不负责）："
BUILD_DONE="已完成！请按任意键继续"
CODE_FILE_KEPT="代码文件未能保存到目标位置，已保留在软件所在目录的 Codes.Txt 中"
UPDATE_PAGE="https://tolvandrick.example/update"

# The start-up screen, whole, with the cursor behind its last row.
expect_startup_screen() {
    wait_for "请按任意键继续..." "$START_SECONDS"
    expect_screen "${STARTUP_ROWS[@]}"
    expect_cursor 18 11
}

expect_main_menu() {
    expect_screen "${MAIN_MENU_ROWS[@]}"
    expect_cursor 49 2
    expect_running
}

# to_menu: from the start-up screen to the main menu.
to_menu() {
    wait_for "请按任意键继续..." "$START_SECONDS"
    press x
    expect_main_menu
}

start_at_menu() {
    start "$@"
    to_menu
}

# write_and_store CHOICE: menu "2" with the editor set up by editor_will_save, "3" once it has
# saved, and CHOICE on the store screen ("2": the default folder, "3": a folder typed next).
write_and_store() {
    press 2
    wait_for "[3]已完成"
    press 3
    wait_for "[3]自定义"
    press "$1"
}

# build_from LOCATION: menu "3", then "2" and the location typed with Enter; the build follows.
build_from() {
    press 3
    wait_for "[1]默认保存目录  [2]自定义  [0]返回主面板"
    press 2
    wait_for "$LOCATION_PROMPT"
    expect_cursor 1 2
    [[ -z "$1" ]] || type_text "$1"
    press Enter
}

# expect_build_done: a build that ran to its end, the completion line alone; a key leads back to
# the main menu.
expect_build_done() {
    wait_for "$BUILD_DONE" "$BUILD_SECONDS"
    expect_screen "$BUILD_DONE"
    press x
    expect_main_menu
}

# expect_farewell_screen [MESSAGE]: the farewell screen, whole, with the message as its first row
# when there is one, and the cursor at column 1 under the prompt.
# shellcheck disable=SC2120  # the scenarios give the message
expect_farewell_screen() {
    wait_for "请按[Q]键升级软件，或按任意键退出"
    if [[ -n "${1:-}" ]]; then
        expect_screen "$1" "${FAREWELL_ROWS[@]}"
        expect_cursor 1 6
    else
        expect_screen "${FAREWELL_ROWS[@]}"
        expect_cursor 1 5
    fi
}

# leave: from the main menu through the farewell screen; the program must end with status 0.
leave() {
    press 0
    expect_farewell_screen ""
    press x
    expect_exit 0
}
