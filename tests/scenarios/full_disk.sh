# shellcheck shell=bash
# A full disk at every step a user takes: the tutorial written, a build running, its listing
# check, the build's copy of its code file, the code file stored (the data directory's disk
# full). Where the program's own file
# cannot be written, it ends with the runtime error report; a listing that could not be written
# names no working copy, and the farewell says so; a build names the folders it could not make;
# a copy that has no room says the disk is full, where, and what to do; a store whose copy does
# not arrive keeps the code file in the working folder and says so. What the program left (an Open.bat or
# a tutorial cut short or empty, the working copy, the listing) is told by what it holds: once
# the user has made room, the same step works in the same folder, and the user's files are byte
# for byte what they were.
small_disk "$WORK" 512
small_disk "$PROFILE/Application Data" 512
install_recording_editor
mkdir -p "$DRIVE/outlines"
lines="$(by_build native 300 wine 20)"
for ((n = 1; n <= lines; n++)); do printf '目录%04d\r\n' "$n"; done |
    iconv -f UTF-8 -t CP936 >"$DRIVE/outlines/big.txt" || setup_fail "cannot write the outline"
code_file "$DRIVE/outlines/tree.txt" "根" $'\t'"子"
code_file "$DATA_DIR/Codes.Txt" "旧代码"
# More than the stored file's room: a copy in place cannot fit in it either.
mapfile -t new_lines < <(for ((n = 1; n <= 1000; n++)); do printf '新代码%04d\n' "$n"; done)
code_file "$SCRATCH/new.txt" "${new_lines[@]}"
cp936_file notes.txt '我的笔记\r\n'
user_files notes.txt "$DRIVE/outlines/big.txt" "$DRIVE/outlines/tree.txt"
expected="$SCRATCH/Learn.Txt"
sed 's/$/\r/' "$SCENARIOS_DIR/fixtures/tutorial.utf8.txt" | iconv -f UTF-8 -t "$(user_charset)" \
    >"$expected" || setup_fail "cannot convert the tutorial to $(user_charset)"

# The user's large file that fills a disk, and the room made again by deleting it.
fill_now() { dd if=/dev/zero of="$1/满.bin" bs=64k 2>/dev/null; }
make_room() { rm -f "$WORK/满.bin" "$PROFILE/Application Data/满.bin"; }

# The report the program ends with, and its number as the exit status.
report_shown() { scrollback 30 | grep -q '^Runtime error [0-9]'; }
expect_runtime_error() {
    eventually "$WAIT_SECONDS" report_shown || fail "no runtime error report"
    local number
    number="$(scrollback 30 | grep -o '^Runtime error [0-9]*' | tail -n 1 | cut -d' ' -f3)"
    # Below the line that names the file, what the number most likely means.
    if [[ "$number" == 101 ]]; then
        scrollback 30 | grep -qx "磁盘可能已满：请腾出空间后重试" ||
            fail "the report of a full disk does not say that the disk is full"
    fi
    after_report
    expect_exit "$number"
}

# The tutorial, with the disk full.
start_at_menu
fill_now "$WORK"
press 1
expect_runtime_error
make_room
start_at_menu
calls="$(editor_calls | wc -l)"
press 1
expect_editor_opened "$((calls + 1))" Learn.Txt "$(stat -c %s "$expected")"
expect_main_menu
expect_same_file Learn.Txt "$expected"
leave
expect_only_user_files

# A build, the disk filled as its first md runs; then its listing check, the disk filled as the
# working folder is listed. Where the disk takes folders without room for data (a tmpfs), and
# the batch file of each command takes the room the last one left, the build may go on to its
# end.
for step in "md " "Dir >Path.Txt"; do
    outline="$(if [[ "$step" == "md " ]]; then echo big.txt; else echo tree.txt; fi)"
    start_at_menu
    fill_disk_when_written Open.bat "$step" "$WORK/满.bin"
    build_from "..\\outlines\\$outline"
    expect_interrupted fill
    wait_for_any "Runtime error" "$BUILD_DONE" "无法找到 $outline 记录文件！"
    case "$SHOWN" in
        "Runtime error") expect_runtime_error ;;
        "$BUILD_DONE") press x && expect_main_menu && leave ;;
        *) press x && expect_exit 0 ;;
    esac
    note "a full disk at \"$step\": $SHOWN"
    expect_user_files
    make_room
    start_at_menu
    build_from "..\\outlines\\$outline"
    expect_build_done
    leave
    expect_only_user_files
done
expect_dir "目录$(printf '%04d' "$lines")"
expect_dir 根/子

# The build's copy of a code file larger than the room a file of the user's left: the disk is
# full, and the row says where and what to do; a key goes back, and nothing of the copy is left.
# Once there is room, the same build works.
{
    printf '巨\r\n'
    head -c 250000 /dev/zero | tr '\0' '\n' | sed 's/$/\r/'
} | iconv -f UTF-8 -t CP936 >"$DRIVE/outlines/huge.txt" || setup_fail "cannot write the outline"
user_files "$DRIVE/outlines/huge.txt"
dd if=/dev/zero of="$WORK/满.bin" bs=1k count=300 2>/dev/null
start_at_menu
build_from '..\outlines\huge.txt'
needed="$(LC_ALL=en_US.UTF-8 printf "%'d" "$(stat -c %s "$DRIVE/outlines/huge.txt")")"
wait_for "磁盘已满"
expect_wrapped_text 1 "磁盘已满，无法复制到 $(shown_path huge.txt)（需要 $needed 字节）；请腾出空间后重试，按任意键返回主面板"
press x
expect_main_menu
expect_files "$WORK" notes.txt 满.bin
make_room
build_from '..\outlines\huge.txt'
expect_build_done
leave
expect_only_user_files
expect_dir 巨

# Storing, with the data directory's disk full: the copy does not arrive, the code file stays in
# the working folder, the user's, and the done screen says so. The stored copy is the earlier
# one, whole (Windows' cmd.exe copies in place: what it leaves of the stored file is its own).
cp "$DATA_DIR/Codes.Txt" "$SCRATCH/old.txt"
store_code() {
    # Counted before the key: the editor may have been started by the time a count after it ran.
    local calls
    calls="$(editor_calls | wc -l)"
    press 2
    expect_editor_opened "$((calls + 1))" Codes.Txt "$1"
    wait_for "[3]已完成"
    press 3
    wait_for "[3]自定义"
}
start_at_menu
editor_will_save "$SCRATCH/new.txt"
store_code 0
fill_now "$PROFILE/Application Data"
press 2
wait_for "代码文件未能保存"
expect_wrapped_text 1 "$CODE_FILE_KEPT"
press x
expect_main_menu
leave_keeping Codes.Txt
expect_same_file Codes.Txt "$SCRATCH/new.txt"
if only_on native "Windows' cmd.exe copies in place: the stored file is left cut"; then
    expect_same_file "$DATA_DIR/Codes.Txt" "$SCRATCH/old.txt"
fi
expect_user_files
make_room
start_at_menu
store_code "$(stat -c %s "$SCRATCH/new.txt")"
press 2
expect_build_done
leave
expect_only_user_files
expect_same_file "$DATA_DIR/Codes.Txt" "$SCRATCH/new.txt"
