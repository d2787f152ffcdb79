#!/usr/bin/env bash
# Outside text that would be a command of its own if a batch line took it for one, on the native
# build with the stand-in interpreter: outline names, typed locations and the folder the code
# file is stored in, holding " % & | < > ^ !, %userprofile%, %0, "..", control bytes, and
# 250, 251 and 254 bytes. Every batch line must do its one command: no folder SENTINEL<n> ever
# appears, nothing changes outside the expected folders, and the folders made are what cmd.exe
# makes of the md lines (the differential test builds the same code files under Wine).
. "${BASH_SOURCE[0]%/*}/lib.sh" || exit 1
. "${BASH_SOURCE[0]%/*}/../diff/drive.sh" || exit 1
e2e_init "$1"

ui_key() { e2e_press "$1"; sleep 0.05; }
ui_type() { e2e_type "$1"; }
ui_screen() { e2e_screen; }
ui_status() { e2e_wait_exit 30; }
ui_fail() { e2e_fail "$case: $*"; }

# The working folder inside the drive root, as in the differential test: ".." climbs into the
# drive, and no further.
E2E_WORK="$E2E_DRIVE/work"

fresh_drive() {
    find "$E2E_DRIVE" "$E2E_HOME" -mindepth 1 -delete
}

# What lies outside the working folder and the drive's new folders: the code files, the home.
outside_state() {
    (cd "$E2E_ROOT" && find home drive/outlines -print0 | LC_ALL=C sort -z |
        xargs -0 stat -c '%n %s %Y' && find home drive/outlines -type f -print0 | xargs -0 -r md5sum)
}

expect_no_sentinel() {
    local found
    found=$(find "$E2E_ROOT" -iregex '.*/sentinel[0-9]*' -printf '%P\n')
    [ -z "$found" ] || e2e_fail "$case: a hidden command ran and made: $found"
}

# check_case CASE STATUS EXPECTED_LISTING: builds CASE of the differential test's code files.
check_case() {
    case=$1
    fresh_drive
    prepare_drive "$E2E_DRIVE" "$case"
    local before
    before=$(outside_state)
    e2e_start
    run_case "$E2E_DRIVE" "$case" "$E2E_ROOT/out"
    e2e_expect_eq "$case: exit status" "$(cat "$E2E_ROOT/out.status")" "$2"
    expect_no_sentinel
    e2e_expect_eq "$case: folders and files on the drive" "$(cat "$E2E_ROOT/out.tree")" "$3"
    e2e_expect_eq "$case: the code files and the home" "$(outside_state)" "$before"
}

long() { printf "$1%.0s" $(seq "$2"); }

# Names Windows refuses (a|b, <in, out>, control bytes, a TAB, "|" and ">" with a sentinel) are
# made by no md; ".." climbs out of the working folder into the drive; "..\..\..\clamped" stops
# at the drive root; a name of 251 bytes or more is cut to its 251st byte.
check_case injection 0 "d clamped
d up
d work
d work/ & md SENTINEL1 &
d work/!x!
d work/%%
d work/%0
d work/%userprofile%
d work/%~f0
d work/&
d work/100%
d work/R&D
d work/R&D/& md SENTINEL2
d work/R&D/x & md SENTINEL3
d work/^
d work/^& md SENTINEL6
d work/ab
d work/del$(printf '\177')
d work/$(long p 250)
d work/$(long q 251)
d work/$(long r 251)
d work/x^
d work/x^y"
check_case injection_location 0 $'d work\nd work/Loc\nd work/Loc/Sub'
check_case injection_unquoted 0 $'d work\nd work/Loc2'
check_case injection_sentinel 0 "d work"
e2e_expect_screen_text "$(cat "$E2E_ROOT/out.screen")" \
    '无法找到 x" & md SENTINEL7 & "y.txt 记录文件！' "感谢使用该软件！" "软件来自：Vantoq系统工具" \
    "软件版本：1.0.1.0 二周年特别版" "请按[Q]键升级软件，或按任意键退出"

# Typed locations at the copy command's limit: "copy " and 250 bytes just fit, and the file is
# built; 251 and 254 bytes do not, so no copy runs (a cut one would name another place) and the
# file is not found.
for length in 250 251 254; do
    case="location of $length bytes"
    fresh_drive
    folder="outlines/$(long l $((length - 12 - 1 - 8)))"
    mkdir -p "$E2E_DRIVE/$folder" "$E2E_WORK"
    printf 'Fits\r\n' >"$E2E_DRIVE/$folder/tree.txt"
    typed="..\\${folder/\//\\}\\tree.txt"
    [ "${#typed}" = "$length" ] || e2e_fail "$case: the location has ${#typed} bytes"
    before=$(outside_state)
    e2e_start
    e2e_to_menu
    e2e_type "3"
    e2e_wait_for "[2]自定义"
    e2e_type "2"
    e2e_wait_for "请输入代码所在位置"
    e2e_type "$typed"
    e2e_press Enter
    if [ "$length" = 250 ]; then
        e2e_wait_for "已完成！请按任意键继续"
        e2e_type "x"
        e2e_wait_for "[0]:退出软件"
        e2e_leave
        e2e_expect_eq "$case: folders made" "$(drive_listing "$E2E_DRIVE")" $'d work\nd work/Fits'
    else
        e2e_wait_for "无法找到 tree.txt 记录文件！"
        e2e_type "x"
        e2e_expect_eq "$case: exit status" "$(e2e_wait_exit)" 0
        e2e_expect_eq "$case: nothing copied" "$(drive_listing "$E2E_DRIVE")" "d work"
    fi
    expect_no_sentinel
    e2e_expect_eq "$case: the code file and the home" "$(outside_state)" "$before"
done

# The folder the code file is stored in, typed with its own double quotes, a hidden command and
# a variable: the quotes are left out, and the copy lands in the folder of that name.
case="a folder of the user's own"
fresh_drive
mkdir -p "$E2E_WORK"
e2e_fake_programs
printf 'Stored\r\n' >"$E2E_ROOT/outline.txt"
e2e_editor_will_save "$E2E_ROOT/outline.txt"
mkdir -p "$E2E_DRIVE/store/R&D %userprofile%  & md SENTINEL8 &  ^x !y! 50%"
e2e_start
e2e_to_menu
e2e_type "2"
e2e_wait_for "[3]已完成"
e2e_type "3"
e2e_wait_for "[3]自定义"
e2e_type "3"
e2e_wait_for "请输入（或拖动）文件夹名称："
e2e_type '..\store\R&D %userprofile% " & md SENTINEL8 & " ^x !y! 50%'
e2e_press Enter
e2e_wait_for "已完成！请按任意键继续"
e2e_type "x"
e2e_wait_for "[0]:退出软件"
e2e_leave
expect_no_sentinel
e2e_expect_eq "$case: the stored copy" \
    "$(cat "$E2E_DRIVE/store/R&D %userprofile%  & md SENTINEL8 &  ^x !y! 50%/Codes.Txt")" \
    "$(cat "$E2E_ROOT/outline.txt")"
e2e_expect_eq "$case: the drive" "$(drive_listing "$E2E_DRIVE")" "d store
d store/R&D %userprofile%  & md SENTINEL8 &  ^x !y! 50%
d work
f store/R&D %userprofile%  & md SENTINEL8 &  ^x !y! 50%/Codes.Txt"

e2e_pass "outside text in every command line does its one command"
