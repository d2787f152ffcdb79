# shellcheck shell=bash
scenario_only native "TERM and the terminfo entries of a POSIX terminal's type; a Windows console always places its cursor"
# Every screen of the program places the cursor: a terminal that cannot (TERM=dumb, as Emacs's
# shell buffer has it, or a type whose terminfo entry has no cursor addressing), or places it
# other than by the ANSI sequences the program writes (a VT52), is told so on the standard
# error, in the locale's language, and the program ends with status 1 before it has drawn or
# written anything. A type with ANSI cursor addressing, or one without an entry, runs.
shown_before_start "the user's own line" "the user's title"
tic -V >/dev/null 2>&1 || setup_fail "tic is missing (Debian's ncurses-bin)"
printf 'glass|a glass terminal without cursor addressing,\n\tam, cols#80, lines#24,\n\tbel=^G, cr=\\r, cud1=\\n, ind=\\n,\n' \
    >"$SCRATCH/glass.terminfo"
tic -o "$ROOT/terminfo" "$SCRATCH/glass.terminfo" || setup_fail "tic could not compile an entry"
export TERMINFO="$ROOT/terminfo"

# refused TYPE MESSAGE: the program on a terminal of that type says MESSAGE, and only that.
refused() {
    terminal_type "$1"
    start
    expect_exit 1
    expect_row 1 "the user's own line"
    expect_wrapped_row 2 "$2"
    expect_eq "the rows from the message on" "$(rows_from 2)" "$2"
    expect_title "the user's title"
    expect_user_screen
    expect_terminal_restored
    expect_files "$WORK"
}

refused dumb "tolvandrick: 终端（TERM=dumb）无法定位光标；请在能定位光标的终端窗口（如 xterm）中运行"
use_locale en_US.UTF-8
refused glass "tolvandrick: the terminal (TERM=glass) cannot place the cursor; run it in a terminal window that can, such as xterm"
refused dumb "tolvandrick: the terminal (TERM=dumb) cannot place the cursor; run it in a terminal window that can, such as xterm"
# A VT52 places its cursor with escapes of its own: the program's ANSI sequences would be text.
refused vt52 "tolvandrick: the terminal (TERM=vt52) does not take the ANSI control sequences the program writes; run it in a terminal window that does, such as xterm"
use_locale zh_CN.UTF-8
refused vt52 "tolvandrick: 终端（TERM=vt52）不识别本软件使用的 ANSI 控制序列；请在能识别的终端窗口（如 xterm）中运行"

for type in vt100 no-such-terminal; do
    terminal_type "$type"
    start
    expect_startup_screen
    to_menu
    leave
done
