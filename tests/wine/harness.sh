# Runs the Windows build under Wine in a detached tmux session and checks what a user sees.
# A scenario sources this file, calls start_program, then drives the program with send_keys /
# type_text and checks it with the expect_* functions. Every failed check ends the scenario
# with exit status 1 after dumping the screen.
#
# Environment:
#   TOLVANDRICK_EXE             the program (default: build/windows/tolvandrick.exe of this tree)
#   TOLVANDRICK_WINE_TEMPLATE   a folder made by make_prefix.sh; the scenario clones its prefix.
#                               Unset: the scenario makes a prefix of its own (about 10 s).
#
# What a scenario can use after start_program:
#   WORK_DIR      the working folder (Z:\... inside Wine), fresh for the scenario
#   PROFILE_DIR   the folder %userprofile% names inside the prefix
#   DATA_DIR      the program's data directory under it
#
# Wine on a terminal is not Windows; the differences these scenarios meet:
#   - "MODE con:" is not a command in Wine's cmd, so the console keeps the size of the tmux
#     pane. The pane is made 80x22, the size the program sets on Windows.
#   - "chcp 936" complains under Wine; the console's code page is 936 already in a zh_CN prefix.
#   - Wine's console reads keys from the terminal's escape sequences. tmux sends Home and End as
#     ESC [1~ and ESC [4~, which Wine does not know; send_keys sends ESC [H and ESC [F instead.
#   - The keypad's Enter and "/" cannot be told from the main keys on a terminal: Wine reports
#     keypad Enter as Ctrl+Enter (character 10) and keypad "/" as the "/" key. Windows reports
#     both as enhanced keys, which the program reads as 0 and an extended code. Scenarios do not
#     send them; the key translation's unit tests cover them.
#   - Esc arrives without its character (Windows gives 27); the program restores it.
#   - A double-byte character typed arrives whole in one key record; the program splits it
#     into its two bytes, as Windows' ReadConsoleInputA does.
#   - When the cursor moves within a row that holds double-width characters, Wine moves the
#     terminal's cursor by characters instead of columns, so tmux shows the cursor, and what is
#     written there, one column off for each wide character crossed. Wine's own screen buffer
#     and the line the program reads are right. Check such edits by what the program does with
#     the line, not by the cursor or the row on the screen. A move to another row (every
#     menu's cursor placing) is shown right.
#   - The console title that "title" sets reaches tmux as the pane title.
#   - Wine starts a batch file through the interpreter its registry's ComSpec names; COMSPEC in
#     the Unix environment is not used.
#   - A fresh prefix associates no program with .txt: "start learn.txt" says so and returns at
#     once, where Windows opens Notepad. install_recording_editor associates a batch file that
#     writes down what it was started on.
#   - The working folder is on Z:, the Unix root, so a folder made at "the root of the drive"
#     would land in /. The differential test maps a D: drive to a folder of its own instead.
#   - "rd /s /q" of a missing folder prints success; Windows complains. The program never looks.

set -uo pipefail

HARNESS_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
: "${TOLVANDRICK_EXE:=$HARNESS_DIR/../../build/windows/tolvandrick.exe}"
EXPECT_TIMEOUT="${EXPECT_TIMEOUT:-15}"

SCENARIO_DIR=""
TMUX_SOCKET=""
SESSION=tolvandrick
STATUS_FILE=""
WORK_DIR=""
PROFILE_DIR=""
DATA_DIR=""
WINEPREFIX=""
WINE_HOME=""
EXIT_STATUS=""

# ---- failures -----------------------------------------------------------------------------

# A piece of the test setup is missing: say what and how to get it. Never a skip.
setup_fail() {
    echo "SETUP FAILED: $*" >&2
    exit 1
}

fail() {
    echo "FAIL: $*" >&2
    if [[ -n "$TMUX_SOCKET" ]] && tmux_cmd has-session -t "$SESSION" 2>/dev/null; then
        echo "---- screen (row: text) ----" >&2
        screen | awk '{ printf "%2d: %s\n", NR, $0 }' >&2
        echo "---- cursor (column row): $(cursor)   title: $(window_title)" >&2
    fi
    [[ -f "$STATUS_FILE" ]] && echo "---- exit status: $(cat "$STATUS_FILE")" >&2
    if [[ -d "$WORK_DIR" ]]; then
        echo "---- working folder:" >&2
        ls -la "$WORK_DIR" >&2
    fi
    exit 1
}

# ---- the pieces the scenarios need ---------------------------------------------------------

require_tools() {
    command -v wine >/dev/null ||
        setup_fail "wine is not installed (Debian: apt-get install wine; the 64-bit wine is enough)"
    command -v wineboot >/dev/null || setup_fail "wineboot is missing (it comes with wine)"
    command -v wineserver >/dev/null || setup_fail "wineserver is missing (it comes with wine)"
    command -v tmux >/dev/null || setup_fail "tmux is not installed (apt-get install tmux)"
    command -v iconv >/dev/null || setup_fail "iconv is missing (it comes with the C library, libc-bin)"
    locale -a 2>/dev/null | grep -qiE '^zh_CN\.utf-?8$' ||
        setup_fail "the zh_CN.UTF-8 locale is missing: add 'zh_CN.UTF-8 UTF-8' to /etc/locale.gen" \
            "and run locale-gen (without it Wine's ANSI code page is 1252, not 936)"
}

require_program() {
    [[ -f "$TOLVANDRICK_EXE" ]] ||
        setup_fail "no Windows build at $TOLVANDRICK_EXE:" \
            "run 'cmake --preset windows && cmake --build --preset windows' first"
}

# Wine maps a few things at fixed addresses in every process. With the address space laid out at
# random, a new process now and then finds such a place taken ("failed to map the shared user
# data"), dies at once, and CreateProcessA fails with ERROR_INTERNAL_ERROR: about one start in
# ten thousand under load, enough for a command of the program to be silently left out now and
# then. With a fixed layout this was not seen. Where the system refuses a fixed layout (the
# seccomp filter of some containers), Wine runs as it is.
WINE_FIXED_LAYOUT=()
if setarch "$(uname -m)" -R true 2>/dev/null; then
    WINE_FIXED_LAYOUT=(setarch "$(uname -m)" -R)
fi

# Runs a command with Wine set to the prefix in WINEPREFIX and the Unix home in WINE_HOME, with
# nothing of the user's desktop, home or language settings.
wine_env() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u LANGUAGE \
        HOME="$WINE_HOME" WINEPREFIX="$WINEPREFIX" WINEDEBUG=-all \
        WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" \
        LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8 "${WINE_FIXED_LAYOUT[@]}" "$@"
}

# Makes a fresh prefix in folder/prefix, with folder/home as the Unix home its user folders
# point into.
make_prefix() {
    local folder="$1"
    rm -rf "$folder"
    mkdir -p "$folder/home" || return 1
    WINE_HOME="$folder/home" WINEPREFIX="$folder/prefix" \
        wine_env wineboot -i >"$folder/wineboot.log" 2>&1 &&
        WINEPREFIX="$folder/prefix" wineserver -w &&
        [[ -f "$folder/prefix/system.reg" ]]
}

# A clone of the template's prefix for one scenario: Wine's own files are hard links (Wine
# replaces its registry files instead of rewriting them, and never writes into its system
# folders here), the user folders and the registry are real copies, so scenarios can run side
# by side and never change the template.
clone_prefix() {
    local from="$1" to="$2"
    mkdir -p "$to" &&
        cp -al "$from/drive_c" "$to/" &&
        rm -rf "$to/drive_c/users" &&
        cp -a "$from/drive_c/users" "$to/drive_c/" &&
        cp -a "$from/dosdevices" "$from"/*.reg "$to/" &&
        { [[ ! -f "$from/.update-timestamp" ]] || cp -a "$from/.update-timestamp" "$to/"; }
}

cleanup() {
    if [[ -n "$TMUX_SOCKET" ]]; then
        tmux_cmd kill-server 2>/dev/null
    fi
    if [[ -n "$WINEPREFIX" && -d "$WINEPREFIX" ]]; then
        WINEPREFIX="$WINEPREFIX" wineserver -k 2>/dev/null
        WINEPREFIX="$WINEPREFIX" wineserver -w 2>/dev/null
    fi
    [[ -n "$SCENARIO_DIR" ]] && rm -rf "$SCENARIO_DIR"
}

# The scenario's own folder with its prefix, home and working folder.
prepare_scenario() {
    require_tools
    require_program
    SCENARIO_DIR="$(mktemp -d "${TMPDIR:-/tmp}/tolvandrick-wine.XXXXXX")" ||
        setup_fail "cannot make a temporary folder"
    trap cleanup EXIT
    mkdir -p "$SCENARIO_DIR/home" "$SCENARIO_DIR/work"
    WINE_HOME="$SCENARIO_DIR/home"
    WINEPREFIX="$SCENARIO_DIR/prefix"
    local template="${TOLVANDRICK_WINE_TEMPLATE:-}"
    if [[ -n "$template" ]]; then
        [[ -f "$template/prefix/system.reg" ]] ||
            setup_fail "no Wine prefix in $template (make_prefix.sh makes it)"
        clone_prefix "$template/prefix" "$WINEPREFIX" ||
            setup_fail "cannot clone the Wine prefix of $template"
    else
        make_prefix "$SCENARIO_DIR/own" || setup_fail "wineboot failed: $(tail -5 "$SCENARIO_DIR/own/wineboot.log")"
        mv "$SCENARIO_DIR/own/prefix" "$WINEPREFIX"
    fi
    WORK_DIR="$SCENARIO_DIR/work"
    PROFILE_DIR="$WINEPREFIX/drive_c/users/$(id -un)"
    [[ -d "$PROFILE_DIR" ]] || setup_fail "the prefix has no profile folder $PROFILE_DIR"
    # shellcheck disable=SC2034  # for the scenarios
    DATA_DIR="$PROFILE_DIR/Application Data/Vantoq/Tolvandrick"
    TMUX_SOCKET="$SCENARIO_DIR/tmux.sock"
    STATUS_FILE="$SCENARIO_DIR/exit-status"
}

tmux_cmd() { tmux -f /dev/null -S "$TMUX_SOCKET" "$@"; }

# Starts the program in the working folder on an 80x22 pane. The pane stays after the program
# ends, so its last screen can still be read; the exit status goes to a file.
start_program() {
    [[ -n "$SCENARIO_DIR" ]] || prepare_scenario
    # A second start in one scenario: the earlier run's pane and exit status go.
    tmux_cmd kill-server 2>/dev/null
    rm -f "$STATUS_FILE"
    local pane="$SCENARIO_DIR/pane.sh"
    {
        declare -p WINE_HOME WINEPREFIX WINE_FIXED_LAYOUT
        declare -f wine_env
        printf 'cd %q || exit 111\n' "$WORK_DIR"
        printf 'wine_env wine %q\n' "$TOLVANDRICK_EXE"
        printf 'echo $? >%q && mv %q %q\n' "$STATUS_FILE.part" "$STATUS_FILE.part" "$STATUS_FILE"
    } >"$pane"
    tmux_cmd new-session -d -s "$SESSION" -x 80 -y 22 \
        "bash $(printf %q "$pane")" \; \
        set-option -t "$SESSION" remain-on-exit on ||
        setup_fail "tmux could not start a session"
}

# Runs a Wine program in the scenario's prefix outside the pane (e.g. reg to change the prefix).
run_wine() { wine_env wine "$@"; }

# ---- input ---------------------------------------------------------------------------------

# Keys by tmux's names (x, 0, Enter, Escape, Up, F1, M-b ...), one at a time so Wine's console
# never reads two of them as one escape sequence.
send_keys() {
    local key
    for key in "$@"; do
        case "$key" in
            Home) tmux_cmd send-keys -t "$SESSION" -l $'\e[H' ;;
            End) tmux_cmd send-keys -t "$SESSION" -l $'\e[F' ;;
            *) tmux_cmd send-keys -t "$SESSION" "$key" ;;
        esac || fail "tmux could not send key $key"
        sleep 0.05
    done
}

# Text typed as it stands (UTF-8 here; the program receives it in code page 936).
type_text() {
    tmux_cmd send-keys -t "$SESSION" -l "$1" || fail "tmux could not type $1"
    sleep 0.05
}

# ---- what the user sees --------------------------------------------------------------------

# The 22 rows of the pane, as UTF-8 text without trailing blanks.
screen() { tmux_cmd capture-pane -p -t "$SESSION" | sed 's/[[:space:]]*$//'; }

row() { screen | sed -n "${1}p"; }

# Column and row of the cursor, from 1 as the program counts them.
cursor() {
    local x y
    read -r x y < <(tmux_cmd display-message -p -t "$SESSION" '#{cursor_x} #{cursor_y}')
    echo "$((x + 1)) $((y + 1))"
}

window_title() { tmux_cmd display-message -p -t "$SESSION" '#{pane_title}'; }

# Polls a check until it holds; the screen of a console program changes in steps.
eventually() {
    local seconds="$1"
    shift
    local deadline=$((SECONDS + seconds))
    while ! "$@"; do
        ((SECONDS >= deadline)) && return 1
        sleep 0.1
    done
}

screen_has() { screen | grep -qF -- "$1"; }

wait_for_text() {
    local text="$1" seconds="${2:-$EXPECT_TIMEOUT}"
    eventually "$seconds" screen_has "$text" || fail "no \"$text\" on the screen after ${seconds} s"
}

row_is() { [[ "$(row "$1")" == "$2" ]]; }

expect_row() {
    eventually "$EXPECT_TIMEOUT" row_is "$1" "$2" ||
        fail "row $1 reads \"$(row "$1")\", expected \"$2\""
}

screen_is() { [[ "$(screen)" == "$1" ]]; }

# The whole screen: the rows given on standard input from row 1, every other row blank.
expect_screen() {
    local wanted
    wanted="$(cat)"
    eventually "$EXPECT_TIMEOUT" screen_is "$wanted" ||
        fail "the screen differs from the expected one (< expected, > seen):$(echo; diff <(printf '%s\n' "$wanted") <(screen))"
}

cursor_is() { [[ "$(cursor)" == "$1 $2" ]]; }

expect_cursor() {
    eventually "$EXPECT_TIMEOUT" cursor_is "$1" "$2" ||
        fail "the cursor stands at column/row $(cursor), expected $1 $2"
}

title_is() { [[ "$(window_title)" == "$1" ]]; }

expect_title() {
    eventually "$EXPECT_TIMEOUT" title_is "$1" ||
        fail "the window title is \"$(window_title)\", expected \"$1\""
}

# ---- the end of the program ----------------------------------------------------------------

has_exited() { [[ -f "$STATUS_FILE" ]]; }

wait_for_exit() {
    local seconds="${1:-$EXPECT_TIMEOUT}"
    eventually "$seconds" has_exited || fail "the program has not ended after ${seconds} s"
    EXIT_STATUS="$(cat "$STATUS_FILE")"
}

expect_exit_status() {
    wait_for_exit "${2:-$EXPECT_TIMEOUT}"
    [[ "$EXIT_STATUS" == "$1" ]] || fail "the program ended with status $EXIT_STATUS, expected $1"
}

expect_running() { has_exited && fail "the program has ended (status $(cat "$STATUS_FILE"))"; }

# ---- files ---------------------------------------------------------------------------------

# Paths are relative to the working folder unless they begin with /.
in_work() { [[ "$1" == /* ]] && echo "$1" || echo "$WORK_DIR/$1"; }

expect_file() { [[ -f "$(in_work "$1")" ]] || fail "no file $1"; }
expect_no_file() { [[ ! -e "$(in_work "$1")" ]] || fail "$1 should not be there"; }
expect_dir() { [[ -d "$(in_work "$1")" ]] || fail "no folder $1"; }
expect_no_dir() { [[ ! -e "$(in_work "$1")" ]] || fail "folder $1 should not be there"; }

# The file's bytes: the text (UTF-8 here, with escapes such as \r\n) in code page 936.
expect_file_cp936() {
    local path wanted
    path="$(in_work "$1")"
    [[ -f "$path" ]] || fail "no file $1"
    wanted="$SCENARIO_DIR/wanted-bytes"
    printf '%b' "$2" | iconv -f UTF-8 -t CP936 >"$wanted" || fail "cannot convert the expected text of $1"
    cmp -s "$path" "$wanted" ||
        fail "$1 differs:$(echo; echo "seen:"; od -An -c "$path" | head -8; echo "expected:"; od -An -c "$wanted" | head -8)"
}

# The folders below a folder, one relative path a line, sorted, names as UTF-8 on disk.
folder_tree() { (cd "$(in_work "$1")" && find . -mindepth 1 -type d | sed 's|^\./||' | LC_ALL=C sort); }

# The folders below a folder (the working folder by default) are exactly the lines given on
# standard input, in any order.
expect_tree() {
    local wanted seen
    wanted="$(LC_ALL=C sort)"
    seen="$(folder_tree "${1:-.}")"
    [[ "$seen" == "$wanted" ]] ||
        fail "the folders differ (< expected, > seen):$(echo; diff <(printf '%s\n' "$wanted") <(printf '%s\n' "$seen"))"
}

# ---- files the user brings ---------------------------------------------------------------

# A Unix path as Wine spells it: the Z: drive is the Unix root.
windows_path() { local path="${1//\//\\}"; echo "Z:$path"; }

# Writes the text (UTF-8 here, printf escapes such as \t and \r\n) in code page 936, as a
# user's editor on a Chinese Windows saves it.
write_cp936() {
    local path
    path="$(in_work "$1")"
    mkdir -p "$(dirname "$path")" &&
        printf '%b' "$2" | iconv -f UTF-8 -t CP936 >"$path" || fail "cannot write $1 in code page 936"
}

# ---- the text editor -----------------------------------------------------------------------

# A fresh prefix associates no program with .txt, so "start name.txt" only complains. This one
# stands in for the editor: it records the full name of every file it is started on and the
# file's size at that moment, one "name|size" line each, in EDITOR_LOG.
EDITOR_LOG=""
install_recording_editor() {
    EDITOR_LOG="$SCENARIO_DIR/editor.log"
    local editor="$SCENARIO_DIR/editor.bat"
    printf '@echo off\r\necho %%~f1^|%%~z1>>"%s"\r\n' "$(windows_path "$EDITOR_LOG")" >"$editor"
    run_wine reg add 'HKCR\.txt' /ve /t REG_SZ /d txtfile /f >/dev/null 2>&1 &&
        run_wine reg add 'HKCR\txtfile\shell\open\command' /ve /t REG_SZ \
            /d "\"$(windows_path "$editor")\" \"%1\"" /f >/dev/null 2>&1 ||
        setup_fail "cannot associate the recording editor with .txt in the scenario's prefix"
}

editor_opened() { [[ -f "$EDITOR_LOG" ]] && (($(wc -l <"$EDITOR_LOG") >= $1)); }

# The editor has been started COUNT times in all, the last time on FILE (a working folder's
# file unless absolute) while it held SIZE bytes. The name is compared without regard to letter
# case: the editor gets the name as the start command spelt it.
expect_editor_opened() {
    local count="$1" file="$2" size="$3" last wanted
    eventually "$EXPECT_TIMEOUT" editor_opened "$count" ||
        fail "the editor was started $(cat "$EDITOR_LOG" 2>/dev/null | wc -l) times, expected $count"
    last="$(tail -n 1 "$EDITOR_LOG" | tr -d '\r' | iconv -f CP936 -t UTF-8)"
    wanted="$(windows_path "$(in_work "$file")")|$size"
    [[ "${last,,}" == "${wanted,,}" ]] ||
        fail "the editor was last started as \"$last\", expected on $file with $size bytes"
    (($(wc -l <"$EDITOR_LOG") == count)) || fail "the editor was started more than $count times"
}

# ---- the main menu -------------------------------------------------------------------------

MAIN_MENU="$(cat <<'TEXT'
欢迎使用Vantoq - Tolvandrick软件
软件将提供以下服务，请选择相对应的数字运作软件：
[1]:学习创建
[2]:创建代码
[3]:开始创建
[4]:绿色卸载
[0]:退出软件
TEXT
)"

expect_main_menu() {
    expect_screen <<<"$MAIN_MENU"
    expect_cursor 49 2
    expect_running
}

# Starts the program and passes the start-up screen (the first start in a prefix is slow).
start_at_main_menu() {
    start_program
    wait_for_text "请按任意键继续..." 60
    send_keys x
    expect_main_menu
}

# Menu "3", then "2" and the location typed with Enter; the build's screen follows.
build_from() {
    send_keys 3
    wait_for_text "[1]默认保存目录  [2]自定义  [0]返回主面板"
    send_keys 2
    wait_for_text "请输入代码所在位置（支持拖动，发生错误概不负责）："
    type_text "$1"
    send_keys Enter
}

# A build that ran to its end: the completion line alone, then a key back to the menu.
expect_build_done() {
    wait_for_text "已完成！请按任意键继续" "${1:-60}"
    expect_screen <<<"已完成！请按任意键继续"
    send_keys x
    expect_main_menu
}

# Menu "0" and a key that is not Q: the program ends with status 0.
leave_program() {
    send_keys 0
    wait_for_text "请按[Q]键升级软件，或按任意键退出"
    send_keys x
    expect_exit_status 0
}

# The start-up screen, whole, with the cursor behind its last row. The first start in a prefix
# is slow, so it is waited for a minute.
expect_startup_screen() {
    wait_for_text "请按任意键继续..." 60
    expect_screen <<'TEXT'
软件版本：1.0.1.0 二周年特别版
软件更新处：
  ①精简软件，携带更小巧；
  ②优化初始，变中文界面；
  ③修复代码地址读取错误；
  ④修复代码创文件夹错误；
  ⑤修复默认代码查找错误；
  ⑥修复Quessel官网网址错误；
  ⑦增强使用后无记录残留；
  ⑧新增绿色卸载软件项目；
请按任意键继续...
TEXT
    expect_cursor 18 11
}

# expect_farewell_screen [MESSAGE]: the farewell screen, whole, with the message as its first
# row when there is one, and the cursor at column 1 under the prompt.
expect_farewell_screen() {
    local rows=5 text=""
    [ $# -gt 0 ] && text="$1"$'\n' && rows=6
    text+="感谢使用该软件！"$'\n'"软件来自：Vantoq系统工具"$'\n'
    text+="软件版本：1.0.1.0 二周年特别版"$'\n'"请按[Q]键升级软件，或按任意键退出"
    wait_for_text "请按[Q]键升级软件，或按任意键退出"
    # Not through a pipe: a failure must end the scenario, not a subshell of it.
    expect_screen <<<"$text"
    expect_cursor 1 "$rows"
}
