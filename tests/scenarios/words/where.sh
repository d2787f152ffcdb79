# shellcheck shell=bash
# shellcheck disable=SC2034  # the scenarios and the backends read what is set here
# Where a scenario runs: one backend, several locales, a part for one build, where Wine differs
# from Windows, and the code page the interpreter reads batch lines in.
# The words are described in ../README.md; lib.sh loads this file.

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
