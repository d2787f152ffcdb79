# shellcheck shell=bash
# The failed checks and their report, and the waits every check is built on.
# The words are described in ../README.md; lib.sh loads this file.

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
