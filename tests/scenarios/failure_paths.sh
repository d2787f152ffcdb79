# shellcheck shell=bash
scenario_only native "file modes that bind the program (it runs as nobody through setpriv), \
/dev/full and a small tmpfs: under Wine as root a read-only file is written all the same, and \
there is no full device"
# Failures of the program's own text files: each ends the program at once with the "Runtime
# error N" report and the exit status N, leaves the user's files as they were, and gives the
# terminal back. A user's file of a working name is no failure: it stays as it is.
run_unprivileged
at_exit umount "$WORK"
# The tutorial opens in an editor that returns at once (it cannot note its calls as nobody).
install_recording_editor

# expect_runtime_error LABEL NUMBER: the report is the last the program wrote; its first line may
# have scrolled off the screen.
expect_runtime_error() {
    expect_exit "$2"
    scrollback 5 | grep -qx "Runtime error $2" || fail "$1: no report \"Runtime error $2\""
    expect_terminal_restored
}

# A fresh working folder and profile, owned by whoever the program runs as.
fresh() {
    chmod -R u+rwX "$WORK" "$PROFILE"
    find "$WORK" "$PROFILE" -mindepth 1 -delete
    owner="$(stat -c %u:%g "$WORK")"
}

# user_file PATH TEXT [MODE]: a file of the user's, to be found unchanged afterwards.
user_file() {
    mkdir -p "$(dirname "$1")"
    printf '%s' "$2" >"$1"
    chown "$owner" "$1"
    chmod "${3:-644}" "$1"
}
expect_unchanged() {
    expect_eq "content of $1" "$(md5sum <"$1")" "$(printf '%s' "$2" | md5sum)"
}

# A user's read-only files of working names are the user's: left as they are, one row says so.
fresh
user_file "$WORK/Learn.Txt" "my notes" 444
start_at_menu
press 1
expect_wrapped_row 1 "已有另一个 $(shown_path Learn.Txt)，未作改动；请将它改名或移走后重试，按任意键返回主面板"
press x
expect_main_menu
leave
expect_unchanged "$WORK/Learn.Txt" "my notes"

# The run's own files made read-only: writing them again is the failure.
fresh
start_at_menu
press 1
expect_main_menu
expect_file Learn.Txt
chmod 444 "$WORK/Learn.Txt"
press 1
expect_runtime_error "read-only Learn.Txt of the run's own" 5

# The user's read-only code file is opened as it is; the user's own "1" empties it, and cannot.
fresh
user_file "$WORK/Codes.Txt" $'Root\r\n\tA\r\n' 444
start_at_menu
press 2
wait_for "代码输入完成？"
press 1
expect_runtime_error "read-only Codes.Txt" 5
expect_unchanged "$WORK/Codes.Txt" $'Root\r\n\tA\r\n'

fresh
user_file "$WORK/Fixit.bat" "rem mine" 444
start_at_menu
press 3
wait_for "[1]默认保存目录"
press 1
expect_wrapped_row 1 "已有另一个 $(shown_path Fixit.bat)，未作改动；请将它改名或移走后重试，按任意键返回主面板"
press x
expect_main_menu
leave
expect_unchanged "$WORK/Fixit.bat" "rem mine"

# A working folder that cannot be written once the program runs: Fixit.bat cannot be made.
fresh
start_at_menu
chmod 555 "$WORK"
press 3
wait_for "[1]默认保存目录"
press 1
expect_runtime_error "Fixit.bat in a read-only working folder" 5
chmod 755 "$WORK"
expect_eq "files in the read-only working folder" "$(ls -A "$WORK")" ""

# A folder where the listing should go is the user's: it stays, with what it holds.
fresh
mkdir "$WORK/Path.Txt"
user_file "$WORK/Path.Txt/kept.txt" "inside"
user_file "$PROFILE/in/tree.txt" $'Root\r\n'
chown -R "$owner" "$WORK/Path.Txt" "$PROFILE/in"
start_at_menu
press 3
wait_for "[1]默认保存目录"
press 2
expect_wrapped_row 1 "已有另一个 $(shown_path Path.Txt)，未作改动；请将它改名或移走后重试，按任意键返回主面板"
press x
expect_main_menu
leave
expect_unchanged "$WORK/Path.Txt/kept.txt" "inside"
expect_unchanged "$PROFILE/in/tree.txt" $'Root\r\n'
expect_missing Root

# A working folder that cannot be written: the first command's batch file cannot be made.
fresh
user_file "$WORK/Codes.Txt" "Root"
chmod 555 "$WORK"
start
expect_runtime_error "read-only working folder" 5
chmod 755 "$WORK"
expect_unchanged "$WORK/Codes.Txt" "Root"
expect_eq "files in the read-only working folder" "$(ls -A "$WORK")" "Codes.Txt"

# A link to a device that is always full in the place of the run's own tutorial is no file the
# program made: it stays, one row says so, and nothing goes to the device.
fresh
start_at_menu
press 1
expect_main_menu
# The menu was there before the key: the tutorial, whole, tells that the key was taken.
sed 's/$/\r/' "$SCENARIOS_DIR/fixtures/tutorial.utf8.txt" | iconv -f UTF-8 -t "$(user_charset)" \
    >"$SCRATCH/Learn.Txt" || setup_fail "cannot convert the tutorial to $(user_charset)"
expect_same_file Learn.Txt "$SCRATCH/Learn.Txt"
rm "$WORK/Learn.Txt"
ln -s /dev/full "$WORK/Learn.Txt"
press 1
expect_wrapped_row 1 "本次保存的 $(shown_path Learn.Txt) 未作改动；请将它改名或移走后重试，按任意键返回主面板"
press x
expect_main_menu
[[ -L "$WORK/Learn.Txt" ]] || fail "the link is gone"
[[ -c /dev/full ]] || fail "the device is gone"
leave

# A full disk, where a small one can be mounted (root): the start-up's first batch file does not
# fit. The file that filled the disk stays whole.
fresh
if mount -t tmpfs -o "size=64k,uid=${owner%:*},gid=${owner#*:}" tmpfs "$WORK" 2>/dev/null; then
    dd if=/dev/urandom of="$WORK/photos.bin" bs=4k 2>/dev/null
    chown "$owner" "$WORK/photos.bin"
    sum="$(md5sum <"$WORK/photos.bin")"
    start
    expect_runtime_error "full disk" 101
    expect_eq "the file that filled the disk" "$(md5sum <"$WORK/photos.bin")" "$sum"
    stop
    umount "$WORK" || fail "cannot unmount the small disk"
else
    note "full disk: no right to mount a small tmpfs here (the full device case stands in)"
fi
