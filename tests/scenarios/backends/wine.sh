# shellcheck shell=bash
# shellcheck disable=SC2034  # the layer and the scenarios read what is set here
# The Windows build under Wine in tmux, in a prefix of the scenario's own, cloned from the
# template that make_wine_prefix.sh makes.
#
# Environment:
#   TOLVANDRICK_EXE             the program (default: build/windows/tolvandrick.exe of this tree)
#   TOLVANDRICK_WINE_TEMPLATE   a folder made by make_wine_prefix.sh; the scenario clones its
#                               prefix. Unset: the scenario makes a prefix of its own (about 10 s).
#   SCENARIO_LOCALE             Wine's locale (default zh_CN.UTF-8, whose ANSI code page is 936);
#                               the template must have been made under the same one.
#
# The folders of a scenario: the drive D: of the prefix is the scenario's drive folder, with the
# working folder "work" on it, so that a folder made at the root of the drive stays inside the
# scenario; the profile is the prefix's own (C:\users\<user>).
#
# Wine on a terminal is not Windows; the differences the driver meets:
#   - "MODE con:" is not a command in Wine's cmd, so the console keeps the size of the tmux pane.
#     The pane is made 80x22, the size the program sets on Windows.
#   - "chcp 936" sets the console's code page under every locale tried (zh_CN, en_US, ja_JP;
#     the console's input and output code pages are 936 afterwards, and dir lists in CP936), but
#     Wine's cmd.exe goes on reading batch lines in the OEM code page of its locale (437 for
#     en_US, 932 for ja_JP), so every Chinese text of a command line is read as other characters
#     there: folder names, copy sources and the window title. Windows' cmd.exe reads them in the
#     code page chcp set. batch_code_page.sh shows it.
#   - The program's own texts reach the console as UTF-16 and read right under every locale.
#   - Wine's console reads keys from the terminal's escape sequences. tmux sends Home and End as
#     ESC [1~ and ESC [4~, which Wine does not know; backend_key sends ESC [H and ESC [F instead.
#     Keys go one at a time, so that Wine's console never reads two of them as one sequence.
#   - The keypad's Enter and "/" cannot be told from the main keys on a terminal: Wine reports
#     keypad Enter as Ctrl+Enter (character 10) and keypad "/" as the "/" key. Windows reports
#     both as enhanced keys, which the program reads as 0 and an extended code. Where the
#     difference would show, the key translation's unit tests cover them.
#   - Esc arrives without its character (Windows gives 27); the program restores it.
#   - A double-byte character typed arrives whole in one key record; the program splits it into
#     its two bytes, as Windows' ReadConsoleInputA does.
#   - When the cursor moves within a row that holds double-width characters, Wine moves the
#     terminal's cursor by characters instead of columns, so tmux shows the cursor, and what is
#     written there, one column off for each wide character crossed. Wine's own screen buffer
#     and the line the program reads are right. Check such edits by what the program does with
#     the line, not by the cursor or the row on the screen. A move to another row (every menu's
#     cursor placing) is shown right.
#   - The cause: Wine's console keeps a double-width character in one cell, where Windows takes
#     two. So a character that meets the right edge stays in the last cell (Windows leaves that
#     column blank and starts the character on the next row), and a row of Chinese that the
#     terminal wraps in a narrow pane is one row to Wine: the rows below it are one off.
#   - The console title that "title" sets reaches tmux as the pane title.
#   - Wine starts a batch file through the interpreter its registry's ComSpec names; COMSPEC in
#     the Unix environment is not used.
#   - A fresh prefix associates no program with .txt: "start learn.txt" says so and returns at
#     once, where Windows opens Notepad. install_recording_editor associates a batch file.
#   - explorer hands a web address to Wine's browser bridge, which starts xdg-open from the Unix
#     PATH, with or without a desktop.
#   - Wine runs every file operation as the Unix user: as root, a read-only file is written all
#     the same, where Windows refuses it.

BACKEND_LABEL="the Windows build under Wine"
WAIT_SECONDS=15
START_SECONDS=60
BUILD_SECONDS=120
SETTLE_SECONDS=0.5
DRIVE_LETTER=D
WINEPREFIX=""
WINE_HOME=""
WINE_TMP=""
WINE_LOCALE="${SCENARIO_LOCALE:-zh_CN.UTF-8}"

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

wine_require_tools() {
    local tool
    for tool in wine wineboot wineserver tmux iconv; do
        command -v "$tool" >/dev/null ||
            setup_fail "$tool is missing (Debian: apt-get install wine tmux; iconv comes with libc-bin)"
    done
    locale_installed "$WINE_LOCALE" ||
        setup_fail "the locale $WINE_LOCALE is missing: add it to /etc/locale.gen and run locale-gen" \
            "(without zh_CN.UTF-8 Wine's ANSI code page is 1252, not 936)"
}

# wine_temporary_folder: WINE_TMP, the temporary folder of one prefix's Wine, where its
# wineserver keeps its socket and lock: a folder of its own, removed with the prefix's server, so
# that none of them is left in TMPDIR. Short, for the socket's path.
wine_temporary_folder() {
    local base="${TMPDIR:-/tmp}"
    [[ ${#base} -le 40 ]] || base=/tmp
    WINE_TMP="$(mktemp -d "$base/tolvandrick-wine.XXXXXX")" ||
        setup_fail "cannot make a temporary folder for Wine"
}

# wine_server_ended: the prefix's wineserver is gone, and with it its temporary folder.
wine_server_ended() {
    [[ -n "$WINE_TMP" ]] || return 0
    TMPDIR="$WINE_TMP" WINEPREFIX="$WINEPREFIX" wineserver -w 2>/dev/null
    rm -rf "$WINE_TMP" "$WINEPREFIX/wineserver"
    WINE_TMP=""
}

# The words that run a command with Wine in WINEPREFIX, the Unix home WINE_HOME and the locale,
# with nothing of the user's desktop, browser or language settings.
wine_env_words() {
    local -n wine_words_out="$1"
    # Never the user's own ~/.wine.
    [[ -n "$WINEPREFIX" && -n "$WINE_HOME" && -n "$WINE_TMP" ]] || setup_fail "no Wine prefix chosen"
    wine_words_out=(env -u DISPLAY -u WAYLAND_DISPLAY -u LANGUAGE -u BROWSER
        HOME="$WINE_HOME" WINEPREFIX="$WINEPREFIX" TMPDIR="$WINE_TMP" WINEDEBUG=-all
        WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
        LANG="$WINE_LOCALE" LC_ALL="$WINE_LOCALE" "${WINE_FIXED_LAYOUT[@]}")
}

wine_env() {
    local -a env_words
    wine_env_words env_words
    "${env_words[@]}" "$@"
}

# Runs a Wine program in the scenario's prefix outside the pane (reg, to change the prefix).
run_wine() { wine_env wine "$@"; }

# make_prefix FOLDER: a fresh prefix in FOLDER/prefix, with FOLDER/home as the Unix home its user
# folders point into, and the locale it was made under in FOLDER/locale.
make_prefix() {
    local folder="$1" made
    rm -rf "$folder"
    mkdir -p "$folder/home" || return 1
    local WINE_HOME="$folder/home" WINEPREFIX="$folder/prefix" WINE_TMP
    wine_temporary_folder
    wine_env wineboot -i >"$folder/wineboot.log" 2>&1
    made=$?
    wine_server_ended
    [[ $made == 0 && -f "$folder/prefix/system.reg" ]] && echo "$WINE_LOCALE" >"$folder/locale"
}

# A clone of the template's prefix for one scenario: Wine's own files are hard links (Wine
# replaces its registry files instead of rewriting them, and never writes into its system folders
# here), the user folders and the registry are real copies, so scenarios can run side by side and
# never change the template.
clone_prefix() {
    local from="$1" to="$2"
    mkdir -p "$to" &&
        cp -al "$from/drive_c" "$to/" &&
        rm -rf "$to/drive_c/users" &&
        cp -a "$from/drive_c/users" "$to/drive_c/" &&
        cp -a "$from/dosdevices" "$from"/*.reg "$to/" &&
        { [[ ! -f "$from/.update-timestamp" ]] || cp -a "$from/.update-timestamp" "$to/"; }
}

backend_prepare() {
    wine_require_tools
    PROGRAM="$(cd "$SCENARIOS_DIR/../.." && pwd)/build/windows/tolvandrick.exe"
    PROGRAM="${TOLVANDRICK_EXE:-$PROGRAM}"
    [[ -f "$PROGRAM" ]] ||
        setup_fail "no Windows build at $PROGRAM: run 'cmake --preset windows && cmake --build --preset windows'"
    WINE_HOME="$ROOT/home"
    WINEPREFIX="$ROOT/prefix"
    mkdir -p "$WINE_HOME"
    wine_temporary_folder
    local template="${TOLVANDRICK_WINE_TEMPLATE:-}"
    if [[ -n "$template" ]]; then
        [[ -f "$template/prefix/system.reg" ]] ||
            setup_fail "no Wine prefix in $template (make_wine_prefix.sh makes it)"
        [[ "$(cat "$template/locale" 2>/dev/null)" == "$WINE_LOCALE" ]] ||
            setup_fail "the prefix in $template was not made under $WINE_LOCALE"
        clone_prefix "$template/prefix" "$WINEPREFIX" ||
            setup_fail "cannot clone the Wine prefix of $template"
    else
        make_prefix "$ROOT/own" ||
            setup_fail "wineboot failed: $(tail -5 "$ROOT/own/wineboot.log" 2>/dev/null)"
        mv "$ROOT/own/prefix" "$WINEPREFIX"
    fi
    PROFILE="$WINEPREFIX/drive_c/users/$(id -un)"
    [[ -d "$PROFILE" ]] || setup_fail "the prefix has no profile folder $PROFILE"
    DRIVE="$ROOT/drive"
    WORK="$DRIVE/work"
    mkdir -p "$WORK"
    ln -s "$DRIVE" "$WINEPREFIX/dosdevices/${DRIVE_LETTER,,}:" ||
        setup_fail "cannot map drive $DRIVE_LETTER: in the prefix"
}

backend_command() {
    local -n out="$1"
    shift
    wine_env_words out
    out+=(wine "$PROGRAM" "$@")
}

backend_stopped() {
    local pid
    pid="$(cat "$1/pid" 2>/dev/null)" || return 0
    kill -KILL "$pid" 2>/dev/null
}

backend_cleanup() {
    if [[ -n "$WINEPREFIX" && -d "$WINEPREFIX" && -n "$WINE_TMP" ]]; then
        TMPDIR="$WINE_TMP" WINEPREFIX="$WINEPREFIX" wineserver -k 2>/dev/null
    fi
    wine_server_ended
}

# Started by wine from the pane's shell, the program is alone on its console (a Windows process
# list of one, as after a double-click in Explorer): after a report it waits for a key.
backend_after_report() {
    wait_for "请按任意键关闭窗口..."
    press x
}

# What Wine's cmd.exe reads batch lines in: the OEM code page of its locale.
backend_interpreter_code_page() {
    case "$WINE_LOCALE" in
        zh_CN.*) echo 936 ;;
        en_US.*) echo 437 ;;
        ja_JP.*) echo 932 ;;
        *) setup_fail "the OEM code page of $WINE_LOCALE is not known here" ;;
    esac
}

backend_key() {
    case "$1" in
        Home) tmux_cmd send-keys -t "=$INSTANCE:" -l $'\e[H' ;;
        End) tmux_cmd send-keys -t "=$INSTANCE:" -l $'\e[F' ;;
        *) tmux_cmd send-keys -t "=$INSTANCE:" "$1" ;;
    esac || return 1
    sleep 0.05
}

backend_after_typing() { sleep 0.05; }

# A Unix path as Wine spells it: the Z: drive is the Unix root.
unix_in_wine() { local path="${1//\//\\}"; echo "Z:$path"; }

# A path Wine spelled, as the Unix path it names.
wine_to_unix() {
    local letter="${1:0:1}" rest="${1:3}"
    rest="${rest//\\//}"
    case "${letter^^}" in
        "$DRIVE_LETTER") echo "$DRIVE/$rest" ;;
        Z) echo "/$rest" ;;
        C) echo "$WINEPREFIX/drive_c/$rest" ;;
        *) echo "$1" ;;
    esac
}

# The .txt program is a batch file that notes the file's size, saves editor_will_save's text
# into it, then writes down "name|size".
backend_install_editor() {
    local editor="$ROOT/editor.bat" save log
    save="$(unix_in_wine "$ROOT/editor.save")"
    log="$(unix_in_wine "$ROOT/editor.log")"
    printf '%s\r\n' '@echo off' 'set size=%~z1' \
        "if exist \"$save\" copy /y \"$save\" %1 >nul" \
        "if exist \"$save\" del \"$save\"" \
        "echo %~f1^|%size%>>\"$log\"" >"$editor"
    if ! run_wine reg add 'HKCR\.txt' /ve /t REG_SZ /d txtfile /f >/dev/null 2>&1 ||
        ! run_wine reg add 'HKCR\txtfile\shell\open\command' /ve /t REG_SZ \
            /d "\"$(unix_in_wine "$editor")\" \"%1\"" /f >/dev/null 2>&1; then
        setup_fail "cannot associate the recording editor with .txt in the scenario's prefix"
    fi
}

backend_editor_calls() {
    [[ -f "$ROOT/editor.log" ]] || return 0
    local line
    while IFS= read -r line; do
        printf '%s\t%s\n' "$(wine_to_unix "${line%|*}")" "${line##*|}"
    done < <(tr -d '\r' <"$ROOT/editor.log" | iconv -f CP936 -t UTF-8)
}

backend_install_browser() {
    export PATH="$ROOT/bin:$PATH"
}

# The interruptions (INTERRUPTIONS in words/interruptions.sh): the key typed and the window
# closed in the pane, as a user does; SIGTERM and SIGKILL to the program's Wine process; SIGKILL
# to the cmd.exe that runs the command (its Unix parent is not the program: it is found by its
# prefix).
#   - Wine turns the key into CTRL_C_EVENT for the program and ends its cmd.exe at once, where
#     Windows' cmd.exe asks "终止批处理操作吗(Y/N)?".
#   - A closed terminal hangs up the Wine processes, which end without a console control event,
#     as they do on SIGTERM: Windows gives the program CTRL_CLOSE_EVENT and 5 seconds. So under
#     Wine only the key lets the program remove what it holds; after the others the next start
#     tells the files it left by what they hold.
backend_interruption() {
    local -n interruption_out="$1"
    local pid
    pid="$(program_pid)"
    case "$2" in
        ctrl_c) interruption_out=(run tmux -S "$ROOT/tmux.sock" -f "$ROOT/tmux.conf" send-keys -t "=$INSTANCE:" C-c) ;;
        closed) interruption_out=(run tmux -S "$ROOT/tmux.sock" -f "$ROOT/tmux.conf" kill-session -t "=$INSTANCE") ;;
        term) interruption_out=(signal 15 "$pid") ;;
        kill) interruption_out=(signal 9 "$pid") ;;
        kill_child) interruption_out=(signal-named 9 cmd.exe "WINEPREFIX=$WINEPREFIX") ;;
        *) setup_fail "no interruption $2" ;;
    esac
}

# The program's process has ended, and so has every cmd.exe it started (one asked to end goes on
# with its command a moment). A cmd.exe whose terminal was closed under it may hang in Wine for
# good; it is ended, so that it touches nothing of the next start's.
backend_expect_interrupted() {
    local pid
    pid="$(program_pid)"
    if ! eventually "$WAIT_SECONDS" gone "$pid"; then
        # On a loaded machine, now and then under Wine a Ctrl-C that lands while the program
        # starts or waits for a cmd.exe ends the cmd.exe alone: the program goes on to wait for
        # a key, where it is never left once its handler has run (that ends it at once). One
        # more Ctrl-C is what a user would press; the checks of what it left follow as before.
        local shown
        shown="$(screen)"
        [[ "$1" == ctrl_c && ("$shown" == *按任意键* || "$shown" == *"[0]:退出软件"*) ]] ||
            fail "the program did not end after $1"
        note "Wine did not pass the Ctrl-C on to the program, which went on to wait for a key; pressed again"
        press C-c
        eventually "$WAIT_SECONDS" gone "$pid" || fail "the program did not end after a second $1"
    fi
    if ! eventually 5 no_interpreter_running; then
        note "a cmd.exe outlived the program after $1; ended"
        local pids
        mapfile -t pids < <(interpreters_running)
        kill -KILL "${pids[@]}" 2>/dev/null
        eventually 5 no_interpreter_running || fail "a cmd.exe of the run cannot be ended"
    fi
}

interpreters_running() {
    local environ
    for environ in /proc/[0-9]*/environ; do
        [[ "$(cat "${environ%/environ}/comm" 2>/dev/null)" == cmd.exe ]] || continue
        if { tr '\0' '\n' <"$environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX"; then
            local dir="${environ%/environ}"
            echo "${dir#/proc/}"
        fi
    done
}

no_interpreter_running() { [[ -z "$(interpreters_running)" ]]; }

backend_cleans_up() { [[ "$1" == ctrl_c ]]; }

# ---- words of the Windows build only -------------------------------------------------------

# interpreter_missing: every child start fails from now on. Wine starts a batch file through the
# interpreter that ComSpec names; the scenario's prefix gets one that points nowhere.
interpreter_missing() {
    run_wine reg add 'HKLM\System\CurrentControlSet\Control\Session Manager\Environment' \
        /v ComSpec /t REG_EXPAND_SZ /d 'Z:\nowhere\cmd.exe' /f >/dev/null 2>&1 ||
        setup_fail "cannot change ComSpec in the scenario's prefix"
}

# The charset of the user's files: Windows' ANSI code page, 936 in the zh_CN prefix.
backend_user_charset() { echo CP936; }

# without_console: the program with no console, standard input from /dev/null (run_without_console
# in words/program.sh takes its output).
without_console() {
    local -a env_words
    wine_env_words env_words
    (cd "$WORK" && timeout 60 "${env_words[@]}" wine "$PROGRAM" </dev/null)
}

# run_with_arguments OUTPUT ERRORS ARGUMENT...: the program with these arguments and no console,
# its standard output and error into the two files; EXIT_STATUS is its status.
run_with_arguments() {
    local output="$1" errors="$2"
    shift 2
    local -a env_words
    wine_env_words env_words
    (cd "$WORK" && timeout 60 "${env_words[@]}" wine "$PROGRAM" "$@" </dev/null >"$output" 2>"$errors")
    EXIT_STATUS=$?
}

# hold_open FILE: another program holds FILE open, until the scenario ends: a Windows program of
# the prefix reads from it and shares it with readers only, so that a copy onto it and its
# deletion fail with a sharing violation, as on Windows.
hold_open() {
    local -a env_words
    local holder="$ROOT/hold-open-$RANDOM.bat"
    wine_env_words env_words
    # A batch file: Wine's "cmd /c" finds no quoted path behind a redirection.
    printf '@ping -n 3600 127.0.0.1 >nul <"%s"\r\n' "$(unix_in_wine "$1")" |
        iconv -f UTF-8 -t CP936 >"$holder" || setup_fail "cannot write $holder"
    (cd "$ROOT" && "${env_words[@]}" wine cmd /c "$(unix_in_wine "$holder")" >/dev/null 2>&1 &)
    eventually "$START_SECONDS" held_open "$(realpath "$1")" ||
        setup_fail "no program of the prefix came to hold $1 open"
}

# Some process has FILE open.
held_open() {
    local link
    for link in /proc/[0-9]*/fd/*; do
        [[ "$(readlink "$link" 2>/dev/null)" == "$1" ]] && return 0
    done
    return 1
}
