# shellcheck shell=bash
# A user's own files of the program's working names stay byte for byte, however much they look
# like the program's: an Open.bat that is not one the program left (one of the runner's three
# lines that runs another command too) keeps it from starting there; a Learn.Txt, Fixit.bat or
# Path.Txt of the user's (a saved listing of this folder with notes after it, a listing of the
# whole tree) stops the flow that would write it, on one row that names it by its full path and
# says to rename or move it, before anything is written or run, and the farewell leaves it. The
# same action again finds it the same. A location copies only a file, and never over another file
# of the user's under its bare name. The data directory's code file with nothing stored yet: not
# found, and no listing written anywhere but in the data directory.

# mine PATH TEXT: a file of the user's (CP936), kept to compare.
mine() {
    cp936_file "$1" "$2"
    mkdir -p "$SCRATCH/kept/$(dirname "$1")"
    cp "$(in_work "$1")" "$SCRATCH/kept/$1"
}
expect_mine() { expect_same_file "$1" "$SCRATCH/kept/$1"; }

# expect_left_as_it_is NAME [SPELLED]: the one row (carried over into the next where the path is
# long), then a key back to the main menu. The file is named as it is spelled on the disk, or
# under Wine as SPELLED (the name as the program asked for it).
expect_left_as_it_is() {
    local shown
    shown="$(shown_path "$1")"
    [[ -z "${2:-}" ]] || shown="$(by_build native "$shown" wine "$(shown_path "$2")")"
    expect_wrapped_row 1 "已有另一个 $shown，未作改动；请将它改名或移走后重试，按任意键返回主面板"
    press x
    expect_main_menu
}

# An Open.bat of the user's, also one of the runner's shape that runs another command: the
# program does not start in that folder, now or the next time.
for bytes in '@echo off\r\necho my own\r\n' \
    '@echo off\r\nstart "" "C:\\Tools\\backup.exe" /all /verify\r\ndel Open.bat\r\n'; do
    mine Open.bat "$bytes"
    for _ in 1 2; do
        start
        wait_for "已有另一个" "$START_SECONDS"
        expect_wrapped_row 1 "已有另一个 $(shown_path Open.bat)，请将它改名或移走，或在其他文件夹中运行本软件，按任意键退出"
        press x
        expect_exit 1
        expect_mine Open.bat
        expect_files "$WORK" Open.bat
    done
    rm "$WORK/Open.bat"
done
start_at_menu
expect_files "$WORK"

# The tutorial, the data directory's listing job and the listing: the user's stay. The listing
# is one of this very folder, as the program's listing check makes it, saved by the user with
# notes after it; then a listing of the whole tree, as "dir /s" makes one.
listing="$(by_build native \
    " 驱动器 C 中的卷没有标签。\r\n 卷的序列号是 0000-0803\r\n\r\n $(win_path "$WORK") 的目录\r\n\r\n" \
    wine "Volume in drive D has no label.\r\nVolume Serial Number is 5a00-0000\r\n\r\nDirectory of $(win_path "$WORK")\r\n\r\n")"
notes="$(for ((n = 1; n <= 2000; n++)); do printf '我的笔记 %d\\r\\n' "$n"; done)"
for round in 1 2; do
    mine Learn.Txt 'my notes\r\n'
    press 1
    expect_left_as_it_is Learn.Txt
    mine Fixit.bat '@echo off\r\necho my own\r\n'
    press 3
    wait_for "[1]默认保存目录"
    press 1
    expect_left_as_it_is Fixit.bat
    for text in "$listing$notes" "$listing$(win_path "$WORK")\\子 的目录\r\n$notes"; do
        mine Path.Txt "$text"
        press 3
        wait_for "[1]默认保存目录"
        press 2
        expect_left_as_it_is Path.Txt
    done
    leave
    for name in Learn.Txt Fixit.bat Path.Txt; do expect_mine "$name"; done
    expect_eq "the drive with the user's working files" "$(drive_listing)" \
        $'d work\nf work/Fixit.bat\nf work/Learn.Txt\nf work/Path.Txt'
    # The same again, in the same folder.
    [[ "$round" == 2 ]] || start_at_menu
done
rm "$WORK/Learn.Txt" "$WORK/Fixit.bat" "$WORK/Path.Txt"

# Locations that are no file: nothing is copied, and the farewell names the file not found. A
# pipe is never opened, so nothing waits on it; a device is never read.
mkdir -p "$DRIVE/outlines/Tree.txt"
mkfifo "$DRIVE/outlines/pipe.txt" || setup_fail "cannot make a pipe"
for location in "$(win_path "$DRIVE/outlines/Tree.txt")" "$(win_path "$DRIVE/outlines/pipe.txt")" \
    "$(by_build native /dev/zero wine 'Z:\dev\zero')"; do
    start_at_menu
    build_from "$location"
    expect_farewell_screen "无法找到 ${location##*[\\/]} 记录文件！"
    press x
    expect_exit 0
    expect_eq "the drive after the location $location" "$(drive_listing)" "d work"
done

# Another file under the location's bare name: neither written over nor deleted, nor the one at
# the location.
mine Tree.txt '我的\r\n\t自己\r\n'
code_file "$DRIVE/outlines/tree.txt" "别的" $'\t'"大纲"
cp "$DRIVE/outlines/tree.txt" "$SCRATCH/tree.txt"
rmdir "$DRIVE/outlines/Tree.txt" 2>/dev/null
start_at_menu
build_from "$(win_path "$DRIVE/outlines/tree.txt")"
expect_left_as_it_is Tree.txt tree.txt
leave
expect_mine Tree.txt
expect_same_file "$DRIVE/outlines/tree.txt" "$SCRATCH/tree.txt"
expect_eq "the drive after a location of another file" "$(drive_listing)" $'d work\nf work/Tree.txt'
rm "$WORK/Tree.txt"

# The data directory's code file before anything was stored: the data directory holds the record
# of the program's own files and nothing stored, so there is nothing to list. The farewell names
# Codes.Txt; no listing lands anywhere, in the data directory or on this drive or the system's.
start_at_menu
press 3
wait_for "[1]默认保存目录"
press 1
expect_farewell_screen "无法找到 Codes.Txt 记录文件！"
press x
expect_exit 0
expect_eq "the drive with nothing stored" "$(drive_listing)" "d work"
[[ ! -e "$DATA_DIR" ]] || expect_data_files
stray="$(find "$DRIVE" "$PROFILE" -iname path.txt ! -path "$DATA_DIR/*")"
if [[ "$BACKEND" == wine ]]; then stray+="$(find "$WINEPREFIX/drive_c" -iname path.txt ! -path "$DATA_DIR/*")"; fi
expect_eq "listings outside the data directory" "$stray" ""
