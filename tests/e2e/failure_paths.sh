#!/usr/bin/env bash
# Failures of the program's own text files, end to end: each ends the program at once with the
# "Runtime error N" report and the exit status N, leaves the user's files as they were, and
# gives the terminal back. The program runs as a user that file modes bind (nobody, when the
# scenario runs as root).
. "${BASH_SOURCE[0]%/*}/lib.sh" || exit 1
e2e_init "$1"
e2e_unprivileged
trap 'umount "$E2E_WORK" 2>/dev/null; e2e_cleanup' EXIT

# expect_runtime_error LABEL NUMBER: the report is the last the program wrote; the dead pane's
# notice may have scrolled its first line up by the time it is read.
expect_runtime_error() {
    e2e_expect_eq "$1: exit status" "$(e2e_wait_exit)" "$2"
    e2e_tmux capture-pane -p -S -5 -t "$E2E_SESSION" | grep -qx "Runtime error $2" ||
        e2e_fail "$1: no report \"Runtime error $2\""
    e2e_expect_terminal_restored
}

# A fresh working folder and home, owned by whoever the program runs as.
fresh() {
    chmod -R u+rwX "$E2E_WORK" "$E2E_HOME"
    find "$E2E_WORK" "$E2E_HOME" -mindepth 1 -delete
    owner=$(stat -c %u:%g "$E2E_ROOT/work")
}

# user_file PATH TEXT [MODE]: a file of the user's, to be found unchanged afterwards.
user_file() {
    mkdir -p "$(dirname "$1")"
    printf '%s' "$2" >"$1"
    chown "$owner" "$1"
    chmod "${3:-644}" "$1"
}
expect_unchanged() {
    e2e_expect_eq "content of $1" "$(md5sum <"$1")" "$(printf '%s' "$2" | md5sum)"
}

# Read-only files the program writes: the tutorial, the code file, the data directory's
# listing job.
fresh
user_file "$E2E_WORK/Learn.Txt" "my notes" 444
e2e_start
e2e_to_menu
e2e_type "1"
expect_runtime_error "read-only Learn.Txt" 5
expect_unchanged "$E2E_WORK/Learn.Txt" "my notes"

fresh
user_file "$E2E_WORK/Codes.Txt" $'Root\r\n\tA\r\n' 444
e2e_start
e2e_to_menu
e2e_type "2"
expect_runtime_error "read-only Codes.Txt" 5
expect_unchanged "$E2E_WORK/Codes.Txt" $'Root\r\n\tA\r\n'

fresh
user_file "$E2E_WORK/Fixit.bat" "rem mine" 444
e2e_start
e2e_to_menu
e2e_type "3"
e2e_wait_for "[1]默认保存目录"
e2e_type "1"
expect_runtime_error "read-only Fixit.bat" 5
expect_unchanged "$E2E_WORK/Fixit.bat" "rem mine"

# A folder where the listing should go: the listing cannot be read.
fresh
mkdir "$E2E_WORK/Path.Txt"
user_file "$E2E_WORK/Path.Txt/kept.txt" "inside"
user_file "$E2E_HOME/in/tree.txt" $'Root\r\n'
chown -R "$owner" "$E2E_WORK/Path.Txt" "$E2E_HOME/in"
e2e_start
e2e_to_menu
e2e_type "3"
e2e_wait_for "[1]默认保存目录"
e2e_type "2"
e2e_wait_for "请输入代码所在位置"
e2e_type "$E2E_HOME/in/tree.txt"
e2e_press Enter
expect_runtime_error "a folder named Path.Txt" 5
expect_unchanged "$E2E_WORK/Path.Txt/kept.txt" "inside"
expect_unchanged "$E2E_HOME/in/tree.txt" $'Root\r\n'
e2e_expect_missing Root

# A working folder that cannot be written: the first command's batch file cannot be made.
fresh
user_file "$E2E_WORK/Codes.Txt" "Root"
chmod 555 "$E2E_WORK"
e2e_start
expect_runtime_error "read-only working folder" 5
chmod 755 "$E2E_WORK"
expect_unchanged "$E2E_WORK/Codes.Txt" "Root"
e2e_expect_eq "files in the read-only working folder" "$(ls -A "$E2E_WORK")" "Codes.Txt"

# A device that is always full: every line is taken, the loss shows when the file is closed.
fresh
ln -s /dev/full "$E2E_WORK/Learn.Txt"
e2e_start
e2e_to_menu
e2e_type "1"
expect_runtime_error "Learn.Txt on a full device" 101

# A full disk, where a small one can be mounted (root): the start-up's first batch file does
# not fit. The file that filled the disk stays whole.
fresh
if mount -t tmpfs -o "size=64k,uid=${owner%:*},gid=${owner#*:}" tmpfs "$E2E_WORK" 2>/dev/null; then
    dd if=/dev/urandom of="$E2E_WORK/photos.bin" bs=4k 2>/dev/null || true
    chown "$owner" "$E2E_WORK/photos.bin"
    sum=$(md5sum <"$E2E_WORK/photos.bin")
    e2e_start
    expect_runtime_error "full disk" 101
    e2e_expect_eq "the file that filled the disk" "$(md5sum <"$E2E_WORK/photos.bin")" "$sum"
    e2e_tmux kill-server 2>/dev/null
    umount "$E2E_WORK"
else
    echo "SKIP: full disk: no right to mount a small tmpfs here (the full device case stands in)"
fi

e2e_pass "failure paths end to end"
