# End-to-end scenarios: the program in a detached tmux session of 80 x 22, as a user would see
# it. A scenario sources this file, calls e2e_init with the build folder, then e2e_start, and
# drives the program with the functions below. Any failure ends the scenario with status 1 and
# shows the screen; the session and the temporary folders go whatever happens.
#
# Folders, fresh for every scenario:
#   $E2E_WORK   the program's working directory
#   $E2E_HOME   HOME
#   $E2E_DRIVE  TOLVANDRICK_DRIVE_ROOT, the root of the Windows drive

set -u

E2E_COLUMNS=80
E2E_ROWS=22
E2E_SESSION=tolvandrick

e2e_fail() {
    echo "FAIL: $*" >&2
    if [ -n "${E2E_ROOT:-}" ] && e2e_tmux has-session -t "$E2E_SESSION" 2>/dev/null; then
        echo "--- screen (cursor $(e2e_cursor)) ---" >&2
        e2e_screen | nl -ba -w2 -s'|' >&2
        echo "---" >&2
    fi
    exit 1
}

e2e_cleanup() {
    if [ -n "${E2E_ROOT:-}" ]; then
        e2e_tmux kill-server 2>/dev/null
        chmod -R u+rwX "$E2E_ROOT" 2>/dev/null
        rm -rf "$E2E_ROOT"
    fi
}

# e2e_init BUILD_DIR: checks what the scenario needs and makes the folders.
e2e_init() {
    local build_dir=${1:?the build folder of the program}
    E2E_PROGRAM=$(cd "$build_dir" && pwd)/tolvandrick
    [ -x "$E2E_PROGRAM" ] || e2e_fail "no program at $E2E_PROGRAM"
    command -v tmux >/dev/null || e2e_fail "tmux is needed for the end-to-end scenarios"
    E2E_ROOT=$(mktemp -d "${TMPDIR:-/tmp}/tolvandrick-e2e.XXXXXX") || e2e_fail "no temporary folder"
    trap e2e_cleanup EXIT
    E2E_WORK=$E2E_ROOT/work
    E2E_HOME=$E2E_ROOT/home
    E2E_DRIVE=$E2E_ROOT/drive
    mkdir -p "$E2E_WORK" "$E2E_HOME" "$E2E_DRIVE"
    # The users write Chinese; take their locale where it is installed.
    if locale -a 2>/dev/null | grep -qix 'zh_CN\.utf-\?8'; then
        E2E_LANG=zh_CN.UTF-8
    else
        E2E_LANG=C.UTF-8
    fi
    printf '%s\n' 'set -g status off' 'set -g remain-on-exit on' \
        'set -g default-shell /bin/sh' 'set -g history-limit 100' >"$E2E_ROOT/tmux.conf"
}

# tmux on the scenario's own server; a UTF-8 locale so it keeps titles and text whole.
e2e_tmux() {
    LC_ALL=C.UTF-8 tmux -S "$E2E_ROOT/tmux.sock" -f "$E2E_ROOT/tmux.conf" "$@"
}

# e2e_unprivileged: the next starts run the program as a user that file modes bind. Root writes
# to read-only files and folders, so as root the program runs as nobody, owner of the scenario's
# folders; any other user runs it as itself.
e2e_unprivileged() {
    E2E_WRAP=""
    [ "$(id -u)" = 0 ] || return 0
    command -v setpriv >/dev/null || e2e_fail "setpriv is needed to run the program as nobody"
    chmod 755 "$E2E_ROOT"
    chown -R nobody:nogroup "$E2E_WORK" "$E2E_HOME" "$E2E_DRIVE"
    E2E_WRAP="setpriv --reuid=nobody --regid=nogroup --clear-groups --"
}

# e2e_start [ARGUMENT...]: starts the program in the working folder. Its terminal settings
# before and after, its process id and its exit status land in files of the scenario. A
# second start ends the first run's session. With E2E_LINGER set, the pane's shell stays that
# many seconds after the program: its end would hang up the terminal, and that would end what
# the program left running there.
e2e_start() {
    local quoted="" arg
    e2e_tmux kill-server 2>/dev/null
    rm -f "$E2E_ROOT"/{status,status.part,pid,stty.before,stty.after}
    for arg in "$@"; do quoted="$quoted '$arg'"; done
    cat >"$E2E_ROOT/run.sh" <<EOF
unset LC_ALL LC_CTYPE LC_MESSAGES LANGUAGE
export LANG='$E2E_LANG' HOME='$E2E_HOME' TOLVANDRICK_DRIVE_ROOT='$E2E_DRIVE'
cd '$E2E_WORK' || exit 99
trap : INT  # the shell goes on to record the status when Ctrl-C ends the program
stty -g >'$E2E_ROOT/stty.before'
sh -c 'echo \$\$ >"\$1"; shift; exec "\$@"' sh '$E2E_ROOT/pid' ${E2E_WRAP:-} '$E2E_PROGRAM'$quoted
echo \$? >'$E2E_ROOT/status.part'
stty -g >'$E2E_ROOT/stty.after'
mv '$E2E_ROOT/status.part' '$E2E_ROOT/status'
sleep ${E2E_LINGER:-0}
EOF
    e2e_tmux new-session -d -s "$E2E_SESSION" -x "$E2E_COLUMNS" -y "$E2E_ROWS" \
        "sh '$E2E_ROOT/run.sh'" || e2e_fail "tmux did not start"
}

# The pane as text, one line a row, trailing blanks dropped.
e2e_screen() {
    e2e_tmux capture-pane -p -t "$E2E_SESSION"
}

# e2e_row N: row N (from 1) of the pane. The circled digits take two columns in the window,
# as every two-byte character does, but tmux shows them one column wide: the blank column
# after one is left out, so a row reads as the program wrote it.
e2e_row() {
    e2e_screen | sed -n "${1}p" | LC_ALL=C.UTF-8 sed 's/\([①②③④⑤⑥⑦⑧⑨⑩]\) /\1/g'
}

# The cursor as "column,row", both from 1.
e2e_cursor() {
    local x y
    read -r x y < <(e2e_tmux display-message -p -t "$E2E_SESSION" '#{cursor_x} #{cursor_y}')
    echo "$((x + 1)),$((y + 1))"
}

e2e_title() {
    e2e_tmux display-message -p -t "$E2E_SESSION" '#{pane_title}'
}

# e2e_type TEXT: typed as it stands.
e2e_type() {
    e2e_tmux send-keys -t "$E2E_SESSION" -l -- "$1"
}

# e2e_press KEY...: tmux key names (Enter, Escape, Up, F1, KPEnter ...).
e2e_press() {
    e2e_tmux send-keys -t "$E2E_SESSION" "$@"
}

# e2e_wait_for TEXT [SECONDS]: until the pane shows TEXT.
e2e_wait_for() {
    local text=$1 tries=$((${2:-10} * 10))
    while [ "$tries" -gt 0 ]; do
        e2e_screen | grep -qF -- "$text" && return 0
        sleep 0.1
        tries=$((tries - 1))
    done
    e2e_fail "the screen never showed: $text"
}

# Time for keys already sent to be handled when nothing on the screen will show it.
e2e_settle() {
    sleep 0.5
}

# e2e_wait_exit [SECONDS]: waits for the program to end and prints its exit status.
e2e_wait_exit() {
    local tries=$((${1:-10} * 10))
    while [ ! -f "$E2E_ROOT/status" ]; do
        [ "$tries" -gt 0 ] || e2e_fail "the program did not end"
        sleep 0.1
        tries=$((tries - 1))
    done
    cat "$E2E_ROOT/status"
}

e2e_pid() {
    cat "$E2E_ROOT/pid"
}

e2e_running() {
    [ ! -f "$E2E_ROOT/status" ]
}

# The working folder's files with their checksums, to see that nothing was done.
e2e_work_state() {
    (cd "$E2E_WORK" && find . -print0 | sort -z | xargs -0 ls -ld --time-style=+%s.%N &&
        find . -type f -print0 | sort -z | xargs -0 -r md5sum)
}

e2e_expect_eq() {
    local what=$1 actual=$2 expected=$3
    [ "$actual" = "$expected" ] ||
        e2e_fail "$what: expected '$expected', got '$actual'"
}

e2e_expect_row() {
    e2e_expect_eq "row $1" "$(e2e_row "$1")" "$2"
}

# e2e_expect_rows FIRST TEXT...: consecutive rows from FIRST.
e2e_expect_rows() {
    local row=$1
    shift
    local text
    for text in "$@"; do
        e2e_expect_row "$row" "$text"
        row=$((row + 1))
    done
}

# e2e_expect_blank_rows FIRST LAST
e2e_expect_blank_rows() {
    local row
    for ((row = $1; row <= $2; row++)); do e2e_expect_row "$row" ""; done
}

e2e_expect_cursor() {
    e2e_expect_eq "cursor" "$(e2e_cursor)" "$1"
}

# e2e_expect_exists PATH... / e2e_expect_missing PATH...: files or folders, relative to the
# working folder unless absolute.
e2e_expect_exists() {
    local path
    for path in "$@"; do
        (cd "$E2E_WORK" && [ -e "$path" ]) || e2e_fail "missing: $path"
    done
}

e2e_expect_missing() {
    local path
    for path in "$@"; do
        (cd "$E2E_WORK" && [ ! -e "$path" ] && [ ! -L "$path" ]) || e2e_fail "should not exist: $path"
    done
}

# e2e_file_text PATH: a file the program wrote (CP936, CR LF) as UTF-8 lines.
e2e_file_text() {
    (cd "$E2E_WORK" && iconv -f CP936 -t UTF-8 "$1" | tr -d '\r') || e2e_fail "unreadable: $1"
}

e2e_expect_terminal_restored() {
    [ -f "$E2E_ROOT/stty.after" ] || e2e_fail "the terminal settings after the run are missing"
    e2e_expect_eq "terminal settings after the program" "$(cat "$E2E_ROOT/stty.after")" \
        "$(cat "$E2E_ROOT/stty.before")"
}

e2e_pass() {
    echo "PASS: $*"
}

# ---- the user's programs, files and folders -----------------------------------------------

# e2e_fake_programs: the programs that start and explorer hand their files and addresses to.
# Call before e2e_start. The editor ($EDITOR and $VISUAL, run on the terminal) writes one line
# a call into $E2E_ROOT/editor.log, "ARGUMENT<TAB>SIZE" with the size the file had when it was
# opened, then saves the text that e2e_editor_will_save gave it, as a user would, and returns.
# xdg-open writes its arguments, TAB-separated, one line a call, into $E2E_ROOT/xdg-open.log.
# No desktop session: DISPLAY and WAYLAND_DISPLAY are unset.
e2e_fake_programs() {
    mkdir -p "$E2E_ROOT/bin"
    cat >"$E2E_ROOT/bin/editor" <<EOF
#!/bin/sh
printf '%s\t%s\n' "\$1" "\$(wc -c <"\$1")" >>'$E2E_ROOT/editor.log'
if [ -f '$E2E_ROOT/editor.save' ]; then
    cat '$E2E_ROOT/editor.save' >"\$1" && rm -f '$E2E_ROOT/editor.save'
fi
EOF
    cat >"$E2E_ROOT/bin/xdg-open" <<EOF
#!/bin/sh
(IFS='	'; printf '%s\n' "\$*") >>'$E2E_ROOT/xdg-open.log'
EOF
    chmod +x "$E2E_ROOT/bin/editor" "$E2E_ROOT/bin/xdg-open"
    export PATH="$E2E_ROOT/bin:$PATH" EDITOR="$E2E_ROOT/bin/editor" VISUAL="$E2E_ROOT/bin/editor"
    unset DISPLAY WAYLAND_DISPLAY
}

# e2e_desktop_session: a desktop session as the stand-in sees one (DISPLAY set), so that
# explorer hands its address to xdg-open. Call after e2e_fake_programs, before e2e_start.
e2e_desktop_session() {
    export DISPLAY=:e2e
}

# e2e_profile_on_drive: HOME, the folder %userprofile% names, moves to "Users/tolvandrick" on
# the drive, where a Windows profile lies. The stand-in spells every host path as a path on
# the drive, so a profile outside $E2E_DRIVE would be looked for inside it. Call before
# e2e_start; $E2E_HOME and e2e_data_dir follow.
e2e_profile_on_drive() {
    E2E_HOME=$E2E_DRIVE/Users/tolvandrick
    mkdir -p "$E2E_HOME"
}

# e2e_editor_will_save FILE: the next time the editor opens a file, it saves FILE's bytes into it.
e2e_editor_will_save() {
    cp "$1" "$E2E_ROOT/editor.save" || e2e_fail "no text for the editor: $1"
}

# e2e_log NAME: the lines of editor.log or xdg-open.log (nothing when never called).
e2e_log() {
    cat "$E2E_ROOT/$1" 2>/dev/null
}

# e2e_wait_log NAME COUNT [SECONDS]: until the log holds COUNT lines.
e2e_wait_log() {
    local tries=$((${3:-10} * 10))
    while [ "$(e2e_log "$1" | wc -l)" -lt "$2" ]; do
        [ "$tries" -gt 0 ] || e2e_fail "$1 never reached $2 lines: $(e2e_log "$1")"
        sleep 0.1
        tries=$((tries - 1))
    done
}

# The data directory, where the interpreter finds it from %userprofile%.
e2e_data_dir() {
    echo "$E2E_HOME/Application Data/Vantoq/Tolvandrick"
}

# e2e_code_file PATH LINE...: a code file as Windows users write one, CP936 with CR LF line
# ends. A relative PATH is taken in the working folder.
e2e_code_file() {
    local path=$1
    shift
    case $path in /*) ;; *) path=$E2E_WORK/$path ;; esac
    mkdir -p "${path%/*}"
    printf '%s\r\n' "$@" | iconv -f UTF-8 -t CP936 >"$path" || e2e_fail "cannot write $path"
}

# e2e_list "NAME" ...: names one a line, sorted bytewise, empty ones dropped.
e2e_list() {
    printf '%s\n' "$@" | sed '/^$/d' | LC_ALL=C sort
}

# e2e_expect_folders ROOT PATH...: the folders under ROOT, at any depth, are exactly these
# (UTF-8 names on disk, "/" between levels, in any order).
e2e_expect_folders() {
    local root=$1
    shift
    local actual expected
    [ -d "$root" ] || e2e_fail "no folder $root"
    actual=$(cd "$root" && find . -mindepth 1 -type d -printf '%P\n' | LC_ALL=C sort)
    expected=$(e2e_list "$@")
    [ "$actual" = "$expected" ] || e2e_fail "folders under $root differ (< expected, > found):
$(diff <(echo "$expected") <(echo "$actual") | grep '^[<>]')"
}

# e2e_expect_files FOLDER NAME...: the files (anything but folders) directly in FOLDER are
# exactly these.
e2e_expect_files() {
    local folder=$1
    shift
    local actual expected
    [ -d "$folder" ] || e2e_fail "no folder $folder"
    actual=$(cd "$folder" && find . -mindepth 1 -maxdepth 1 ! -type d -printf '%P\n' |
        LC_ALL=C sort | paste -sd'|')
    expected=$(e2e_list "$@" | paste -sd'|')
    e2e_expect_eq "files in $folder" "$actual" "$expected"
}

# e2e_expect_screen TEXT...: the whole pane, read once: rows from 1 hold these texts, the rest
# are blank.
e2e_expect_screen() {
    e2e_expect_screen_text "$(e2e_screen)" "$@"
}

# e2e_expect_final_screen TEXT...: e2e_expect_screen on the pane the ended program left.
# Once the program has ended, tmux 3.3 may write a "Pane is dead" note on the bottom row, and
# scroll the pane up one row for it. So the note is left out and, when row 1 is not TEXT's
# first row, the rows are compared one row up: that first row was on the screen before the
# program ended, where the caller checks it.
e2e_expect_final_screen() {
    local tries=100 screen
    until [ "$(e2e_tmux display-message -p -t "$E2E_SESSION" '#{pane_dead}')" = 1 ]; do
        [ "$tries" -gt 0 ] || e2e_fail "the pane did not end"
        sleep 0.1
        tries=$((tries - 1))
    done
    screen=$(e2e_screen | sed 's/^Pane is dead (.*)$//')
    if [ $# -gt 0 ] && [ "$(printf '%s\n' "$screen" | head -n 1)" != "$1" ]; then shift; fi
    e2e_expect_screen_text "$screen" "$@"
}

# e2e_expect_screen_text SCREEN TEXT...: SCREEN's rows from 1 hold these texts, the rest are
# blank (the circled digits as e2e_row reads them).
e2e_expect_screen_text() {
    local -a rows
    mapfile -t rows < <(printf '%s\n' "$1" | LC_ALL=C.UTF-8 sed 's/\([①②③④⑤⑥⑦⑧⑨⑩]\) /\1/g')
    shift
    local row text
    for ((row = 0; row < E2E_ROWS; row++)); do
        text=""
        [ "$row" -lt "$#" ] && text=${@:row + 1:1}
        [ "${rows[row]:-}" = "$text" ] ||
            e2e_fail "row $((row + 1)): expected '$text', got '${rows[row]:-}'"
    done
}

# e2e_to_menu: from the start-up screen to the main menu.
e2e_to_menu() {
    e2e_wait_for "请按任意键继续..."
    e2e_type "x"
    e2e_wait_for "[0]:退出软件"
}

# e2e_leave: from the main menu through the farewell screen; the program must end with 0.
e2e_leave() {
    e2e_type "0"
    e2e_wait_for "请按[Q]键升级软件，或按任意键退出"
    e2e_type "x"
    e2e_expect_eq "exit status" "$(e2e_wait_exit)" 0
}
