# shellcheck shell=bash
# shellcheck disable=SC2034  # the layer and the scenarios read what is set here
# The native build in tmux, with the stand-in interpreter tolvandrick-cmd beside the program.
#
# Environment:
#   TOLVANDRICK_BUILD_DIR   the native build folder (default: build/native of this tree)
#   TOLVANDRICK_PROGRAM     an installed program instead (/usr/bin/tolvandrick), its stand-in in
#                           ../libexec/tolvandrick/; the scenarios that need a test helper of the
#                           build folder do not run against it
#   SCENARIO_LOCALE         the program's locale (default zh_CN.UTF-8)
#
# The folders of a scenario: the drive root (TOLVANDRICK_DRIVE_ROOT, the stand-in's "C:\"),
# the working folder "work" on it, and the profile "Users/tolvandrick" on it too (HOME, which
# %userprofile% names: the stand-in spells every host path as a path on the drive). No desktop
# session, no VISUAL, EDITOR or BROWSER, unless the scenario installs its stubs; the program's
# PATH holds the scenario's stubs ("$ROOT/bin") alone, so that the machine's own editors and
# browsers are never found (a stub sets its own PATH for the tools it uses).

BACKEND_LABEL="the native build with the stand-in interpreter"
WAIT_SECONDS=10
START_SECONDS=10
BUILD_SECONDS=30
SETTLE_SECONDS=0.5
DRIVE_LETTER=C
NATIVE_WRAP=()
NATIVE_RELAY=()
NATIVE_LOCALE_VARIABLES=()
NATIVE_TERM=()

backend_prepare() {
    local build="${TOLVANDRICK_BUILD_DIR:-$SCENARIOS_DIR/../../build/native}"
    command -v tmux >/dev/null || setup_fail "tmux is not installed (apt-get install tmux)"
    command -v iconv >/dev/null || setup_fail "iconv is missing (it comes with the C library)"
    if [[ -n "${TOLVANDRICK_PROGRAM:-}" ]]; then
        [[ -x "$TOLVANDRICK_PROGRAM" ]] || setup_fail "no program at $TOLVANDRICK_PROGRAM"
        PROGRAM="$(cd "$(dirname "$TOLVANDRICK_PROGRAM")" && pwd)/$(basename "$TOLVANDRICK_PROGRAM")"
        [[ -x "$(dirname "$PROGRAM")/../libexec/tolvandrick/tolvandrick-cmd" ]] ||
            setup_fail "no stand-in interpreter in $(dirname "$PROGRAM")/../libexec/tolvandrick"
    else
        [[ -x "$build/tolvandrick" ]] ||
            setup_fail "no program at $build/tolvandrick: run 'cmake --preset native && cmake --build --preset native'"
        [[ -x "$build/tolvandrick-cmd" ]] ||
            setup_fail "no stand-in interpreter tolvandrick-cmd beside $build/tolvandrick"
        PROGRAM="$(cd "$build" && pwd)/tolvandrick"
    fi
    CHARSET_RELAY="$(cd "$build" 2>/dev/null && pwd)/tests/support/charset_relay"
    NATIVE_LOCALE="${SCENARIO_LOCALE:-zh_CN.UTF-8}"
    locale_installed "$NATIVE_LOCALE" ||
        setup_fail "the locale $NATIVE_LOCALE is missing: add it to /etc/locale.gen and run locale-gen"
    DRIVE="$ROOT/drive"
    WORK="$DRIVE/work"
    PROFILE="$DRIVE/Users/tolvandrick"
    mkdir -p "$WORK" "$PROFILE"
    NATIVE_HOME=(HOME="$PROFILE")
    unset DISPLAY WAYLAND_DISPLAY VISUAL EDITOR BROWSER
}

# The command the pane runs: the program in the scenario's locale, home and drive.
backend_command() {
    local -n out="$1"
    shift
    local -a locale_words
    native_locale_env locale_words "${NATIVE_HOME[@]}" "${NATIVE_TERM[@]}"
    out=("${locale_words[@]}" TOLVANDRICK_DRIVE_ROOT="$DRIVE" PATH="$ROOT/bin"
        "${NATIVE_RELAY[@]}" "${NATIVE_WRAP[@]}" "$PROGRAM" "$@")
}

# native_locale_env NAME [ENV_WORD...]: into the array NAME, the env command of the program's
# locale: LANG and the scenario's locale_variables, none of the test run's own; ENV_WORD (-u HOME,
# HOME=...) before them.
native_locale_env() {
    local -n locale_out="$1"
    shift
    locale_out=(env -u LC_ALL -u LC_CTYPE -u LC_MESSAGES -u LANGUAGE "$@" LANG="$NATIVE_LOCALE"
        "${NATIVE_LOCALE_VARIABLES[@]}")
}

# A run ended by its pane's end: the program must not outlive it.
backend_stopped() {
    local pid
    pid="$(cat "$1/pid" 2>/dev/null)" || return 0
    kill -KILL "$pid" 2>/dev/null
}

backend_cleanup() { :; }

backend_after_report() { :; }

# The stand-in reads batch lines in CP936, as cmd.exe after the start-up's "chcp 936".
backend_interpreter_code_page() { echo 936; }

# The key parser reads an Escape followed at once by another byte as an Alt chord: a lone Escape
# is followed by the pause a user leaves.
backend_key() {
    tmux_cmd send-keys -t "=$INSTANCE:" "$1" || return 1
    [[ "$1" != Escape ]] || sleep 0.1
}

backend_after_typing() { :; }

# The editor: $VISUAL and $EDITOR, run on the terminal and waited for.
backend_install_editor() {
    mkdir -p "$ROOT/bin"
    cat >"$ROOT/bin/editor" <<EOF
#!/bin/sh
PATH=/usr/bin:/bin
size=\$(wc -c <"\$1")
if [ -f '$ROOT/editor.save' ]; then
    cat '$ROOT/editor.save' >"\$1" && rm -f '$ROOT/editor.save'
fi
printf '%s\t%s\n' "\$(cd "\$(dirname "\$1")" && pwd)/\$(basename "\$1")" "\$size" >>'$ROOT/editor.log'
EOF
    chmod +x "$ROOT/bin/editor"
    export PATH="$ROOT/bin:$PATH" EDITOR="$ROOT/bin/editor" VISUAL="$ROOT/bin/editor"
}

backend_editor_calls() { cat "$ROOT/editor.log" 2>/dev/null; }

# A desktop session as the stand-in sees one, so that explorer hands addresses to xdg-open.
backend_install_browser() {
    export PATH="$ROOT/bin:$PATH" DISPLAY=:scenario
}

# The charset of the user's files and terminal: the locale's.
backend_user_charset() { LC_ALL="$NATIVE_LOCALE" locale charmap; }

# The interruptions (INTERRUPTIONS in words/interruptions.sh) as the terminal and the system
# deliver them: the interrupt key and the hangup of a closed terminal go to the program's whole
# job (its interpreter too), the other signals to the process named.
backend_interruption() {
    local -n interruption_out="$1"
    local pid
    pid="$(program_pid)"
    case "$2" in
        ctrl_c) interruption_out=(signal 2 "-$pid") ;;
        closed) interruption_out=(signal 1 "-$pid") ;;
        term) interruption_out=(signal 15 "$pid") ;;
        kill) interruption_out=(signal 9 "$pid") ;;
        kill_child) interruption_out=(signal-child 9 "$pid") ;;
        *) setup_fail "no interruption $2" ;;
    esac
}

# The shell reports the signal that ended the program.
# The program has ended by the way's signal, and so has every stand-in it started: a kill leaves
# the one it waited for to carry out its command to the end (deleting its batch file, say), which
# may take a moment on a loaded machine; one still at work after that is ended, so that it
# touches nothing of the next start's.
backend_expect_interrupted() {
    case "$1" in
        ctrl_c) expect_exit 130 ;;
        closed) expect_exit 129 ;;
        term) expect_exit 143 ;;
        kill) expect_exit 137 ;;
    esac
    if ! eventually 5 no_interpreter_running; then
        note "a stand-in outlived the program after $1; ended"
        local pids
        mapfile -t pids < <(interpreters_running)
        kill -KILL "${pids[@]}" 2>/dev/null
        eventually 5 no_interpreter_running || fail "a stand-in of the run cannot be ended"
    fi
}

# The stand-ins of this scenario's runs (its drive root in their environment), by process id.
interpreters_running() {
    local environ
    for environ in /proc/[0-9]*/environ; do
        [[ "$(cat "${environ%/environ}/comm" 2>/dev/null)" == tolvandrick-cmd ]] || continue
        if { tr '\0' '\n' <"$environ"; } 2>/dev/null | grep -qxF "TOLVANDRICK_DRIVE_ROOT=$DRIVE"; then
            local dir="${environ%/environ}"
            echo "${dir#/proc/}"
        fi
    done
}

no_interpreter_running() { [[ -z "$(interpreters_running)" ]]; }

backend_cleans_up() { [[ "$1" == ctrl_c || "$1" == closed || "$1" == term ]]; }

# ---- words of the native build only ---------------------------------------------------------

# use_locale LOCALE: the next starts run the program in LOCALE, on a terminal that speaks its
# charset: tmux reads a pane as UTF-8, so for another charset the program runs behind
# charset_relay (a test helper of ours), which converts between the two.
use_locale() {
    locale_installed "$1" ||
        setup_fail "the locale $1 is missing: add it to /etc/locale.gen and run locale-gen"
    NATIVE_LOCALE="$1"
    NATIVE_RELAY=()
    local charset
    charset="$(backend_user_charset)"
    if [[ "$charset" != UTF-8 ]]; then
        [[ -x "$CHARSET_RELAY" ]] || setup_fail "no charset_relay at $CHARSET_RELAY: build the tests"
        NATIVE_RELAY=("$CHARSET_RELAY" "$charset")
    fi
}

# use_made_locale FOLDER LOCALE: the next starts run the program in LOCALE, which localedef made
# in FOLDER (LOCPATH), where few systems have it, on the pane's own UTF-8 terminal.
use_made_locale() {
    NATIVE_LOCALE="$2"
    NATIVE_RELAY=()
    NATIVE_WRAP=("$(command -v env)" LOCPATH="$1")
}

# locale_variables VARIABLE=VALUE...: the next starts and runs also get these (LC_ALL=C,
# LANGUAGE=zh_CN:en), after the LANG of their locale; none at all without arguments.
locale_variables() {
    local variable
    for variable in "$@"; do
        [[ "$variable" =~ ^(LC_[A-Z]+|LANGUAGE)= ]] || setup_fail "not a locale variable: $variable"
    done
    NATIVE_LOCALE_VARIABLES=("$@")
}

# no_desktop: no desktop session from the next start on.
no_desktop() { unset DISPLAY WAYLAND_DISPLAY; }

# interpreter_missing: the next starts find no command interpreter, so every child start fails.
# The program runs as a copy of its own in a folder without the stand-in.
interpreter_missing() {
    mkdir -p "$ROOT/alone"
    cp "$PROGRAM" "$ROOT/alone/tolvandrick" || setup_fail "cannot copy the program"
    PROGRAM="$ROOT/alone/tolvandrick"
}

# without_console: the program with no terminal, standard input from /dev/null (run_without_console
# in words/program.sh takes its output).
without_console() {
    local -a locale_words
    native_locale_env locale_words
    (cd "$WORK" && "${locale_words[@]}" HOME="$PROFILE" TOLVANDRICK_DRIVE_ROOT="$DRIVE" \
        timeout 10 "$PROGRAM" </dev/null)
}

# run_with_arguments OUTPUT ERRORS ARGUMENT...: the program with these arguments and no terminal
# (standard input from /dev/null), its standard output and error into the two files;
# EXIT_STATUS is its status, 124 if it had to be stopped.
run_with_arguments() {
    local output="$1" errors="$2"
    shift 2
    local -a locale_words
    native_locale_env locale_words
    (cd "$WORK" && timeout 10 "${locale_words[@]}" HOME="$PROFILE" \
        TOLVANDRICK_DRIVE_ROOT="$DRIVE" PATH="$ROOT/bin" "$PROGRAM" "$@" </dev/null >"$output" 2>"$errors")
    EXIT_STATUS=$?
}

# signal_program SIGNAL: sent to the program alone (a key such as C-c or C-z goes, through the
# terminal, to every process on it).
signal_program() {
    kill -s "$1" "$(program_pid)" || fail "no program to send $1 to"
}

# run_unprivileged: the next starts run the program as a user that file modes bind. Root writes
# to read-only files and folders, so as root the program runs as nobody, owner of the scenario's
# folders; any other user runs it as itself.
run_unprivileged() {
    NATIVE_WRAP=()
    [[ "$(id -u)" == 0 ]] || return 0
    command -v setpriv >/dev/null || setup_fail "setpriv is needed to run the program as nobody"
    chmod 755 "$ROOT"
    chown -R nobody:nogroup "$DRIVE"
    NATIVE_WRAP=("$(command -v setpriv)" --reuid=nobody --regid=nogroup --clear-groups --)
}

# install_program NAME [STATUS [waits]]: a program NAME on the program's PATH, as an editor or
# a browser the stand-in may find there. Each call is noted as "NAME ARGUMENT..." (program_calls),
# with the terminal's settings it was handed (program_terminal); then it ends with STATUS (0).
# One that waits shows "OPENED ARGUMENT..." and reads a line from the terminal before it ends.
install_program() {
    local name="$1" status="${2:-0}" waits="${3:-}"
    mkdir -p "$ROOT/bin"
    {
        printf '#!/bin/sh\nPATH=/usr/bin:/bin\n'
        printf 'stty -g >%q\n' "$ROOT/program.terminal"
        # shellcheck disable=SC2016  # expanded by the stub
        printf 'echo "${0##*/} $*" >>%q\n' "$ROOT/programs.log"
        [[ -z "$waits" ]] || printf 'echo "OPENED $*"\nread -r line\n'
        printf 'exit %d\n' "$status"
    } >"$ROOT/bin/$name"
    chmod +x "$ROOT/bin/$name"
}

# remove_program NAME...: gone from the program's PATH.
remove_program() {
    local name
    for name in "$@"; do rm -f "$ROOT/bin/$name"; done
}

program_calls() { logged_calls "$ROOT/programs.log"; }

# expect_program_call COUNT LINE: COUNT calls of the programs in all, the last one LINE, made on
# the user's own terminal settings (those the pane had before the program).
expect_program_call() {
    expect_logged_calls "$ROOT/programs.log" "calls of the programs" "the program called last" \
        "$1" "$2"
    expect_eq "the terminal settings a program was handed" "$(cat "$ROOT/program.terminal")" \
        "$(cat "$(instance_dir)/stty.before")"
}

# output_into FILE: the next starts send the program's standard output into FILE, its input and
# standard error staying on the terminal.
output_into() {
    # shellcheck disable=SC2016  # expanded by that shell
    NATIVE_WRAP=("$(command -v sh)" -c 'exec "$@" >"$0"' "$1")
}

# terminal_type TYPE: the next starts run the program with TERM=TYPE, the pane as it is.
terminal_type() { NATIVE_TERM=(TERM="$1"); }

# under_gnu_screen: the next start runs the program in a window of GNU screen in the pane, with
# the settings GNU screen comes with (the system's screenrc, no user's), in the scenario's locale;
# the window's shell shows the text of shown_before_start first, and after the program it stays,
# so that what the program left there can be read (screen_history). The program's status is in
# screen_status. Ended with the scenario.
under_gnu_screen() {
    type -P screen >/dev/null || setup_fail "GNU screen is not installed (apt-get install screen)"
    export SCREENDIR="$ROOT/screens"
    mkdir -p "$SCREENDIR"
    chmod 700 "$SCREENDIR"
    GNU_SCREEN_SESSION="tolvandrick-$$"
    at_exit "$(type -P screen)" -S "$GNU_SCREEN_SESSION" -X quit
    # shellcheck disable=SC2016  # expanded by that shell
    NATIVE_WRAP=("$(type -P screen)" -U -c /dev/null -S "$GNU_SCREEN_SESSION" --
        "$(command -v sh)" -c 'stubs=$PATH; PATH=/usr/bin:/bin; printf "%s\n" "$1"; shift 2
            PATH=$stubs "$@"; echo $? >"$0.part"; mv "$0.part" "$0"; exec sleep 86400' \
        "$ROOT/screen.status" "$SHOWN_BEFORE" --)
    SHOWN_BEFORE=""
    TITLE_BEFORE=""
}

# screen_status: the status of the program run under_gnu_screen, once it has ended.
screen_status() {
    eventually "$WAIT_SECONDS" test -f "$ROOT/screen.status" ||
        fail "the program in GNU screen has not ended"
    cat "$ROOT/screen.status"
}

# screen_history: GNU screen's window as its history and screen hold it, blank rows dropped.
# GNU screen 4.9 writes a double-width character into the copy as its code's low byte and a
# 0xff: its rows are told by their ASCII.
screen_history() {
    rm -f "$ROOT/screen.copy"
    command screen -S "$GNU_SCREEN_SESSION" -X hardcopy -h "$ROOT/screen.copy" ||
        fail "GNU screen gave no copy of its window"
    eventually "$WAIT_SECONDS" test -s "$ROOT/screen.copy" || fail "GNU screen wrote no copy"
    LC_ALL=C tr -d '\000' <"$ROOT/screen.copy" | LC_ALL=C sed -e 's/[[:space:]]*$//' -e '/^$/d'
}

# home_given VALUE / home_unset: the next starts give the program HOME=VALUE, or no HOME at all,
# in place of the scenario's profile. The stand-in spells every host path on its one drive, so
# the account's home (/root, say) then stands at the same path under DRIVE.
home_given() { NATIVE_HOME=(HOME="$1"); }
home_unset() { NATIVE_HOME=(-u HOME); }

# run_as_unknown_account: the next starts run the program (as root, through setpriv) as a user
# the user database does not know, who has no home.
run_as_unknown_account() {
    [[ "$(id -u)" == 0 ]] || setup_fail "only root can run the program as an unknown account"
    command -v setpriv >/dev/null || setup_fail "setpriv is needed to run the program as another user"
    chmod 755 "$ROOT"
    chmod -R a+rwX "$DRIVE"
    NATIVE_WRAP=("$(command -v setpriv)" --reuid=54321 --regid=54321 --clear-groups --)
}

# hold_open FILE: another program holds FILE open, as a Windows program holds a file it has open:
# from the next start on, a copy onto FILE and its deletion fail. A POSIX disk has no such hold;
# FILE and its folder lose their write permission instead, and the program runs as a user that
# file modes bind (run_unprivileged).
hold_open() {
    run_unprivileged
    chmod a-w "$1" "$(dirname "$1")" || setup_fail "cannot take the write permission of $1"
}
