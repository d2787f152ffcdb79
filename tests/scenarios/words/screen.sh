# shellcheck shell=bash
# shellcheck disable=SC2034  # the scenarios and the backends read what is set here
# What the user sees: the pane's rows, its cursor and title, and the checks on them.
# The words are described in ../README.md; lib.sh loads this file.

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
