#!/usr/bin/env bash
# Menu "3": building from the stored code file and from locations typed in every form a user
# has, the farewell when the copy is not found, and the stop on a depth jump.
. "${BASH_SOURCE[0]%/*}/lib.sh" || exit 1
e2e_init "$1"
e2e_profile_on_drive
data=$(e2e_data_dir)
# Absolute POSIX paths name places on the drive, the drive root standing for "/".
drive=$E2E_DRIVE

# 運 ends in the byte of a backslash: the sibling after it must still land beside it.
e2e_code_file "$data/Codes.Txt" "项目 Alpha" $'\t'"文档" $'\t\t'"草稿運" $'\t\t'"定稿" \
    $'\t'"代码" "运行"
e2e_code_file "$drive/My Files/tree.txt" "Blank" $'\t'"Path"
e2e_code_file "$drive/My Files/大纲.txt" "拖动" $'\t'"Dragged"
e2e_code_file "$drive/Outlines/tree3.txt" "Windows" $'\t'"反斜杠"
e2e_code_file "mine.txt" "Mine" $'\t'"Own"
cp "$E2E_WORK/mine.txt" "$E2E_ROOT/mine.txt"
e2e_code_file "$drive/rooted.txt" $'\t'"Top" $'\t\t'"Sub" "Here"
{ printf '\xef\xbb\xbf' && printf '%s\n' "根目录" $'\t'"子目录"; } >"$drive/utf8.txt"

location_menu=("代码文件在：" "[1]默认保存目录  [2]自定义  [0]返回主面板")
made=()

# build CHOICE [LOCATION]: menu "3", then the choice, the location typed; the build ends on
# the done screen, whose key leads back to the main menu.
build() {
    e2e_type "3"
    e2e_wait_for "返回主面板"
    e2e_type "$1"
    if [ "$1" = 2 ]; then
        e2e_wait_for "请输入代码所在位置"
        e2e_expect_cursor 1,2
        e2e_type "$2"
        e2e_press Enter
    fi
    e2e_wait_for "已完成！请按任意键继续"
    e2e_expect_screen "已完成！请按任意键继续"
    e2e_type "x"
    e2e_wait_for "[0]:退出软件"
}

# expect_built FOLDER...: these folders are made, beside those of the earlier builds.
expect_built() {
    made+=("$@")
    e2e_expect_folders "$E2E_WORK" "${made[@]}"
}

e2e_start
e2e_to_menu

# The location menu: other keys redraw it, "0" goes back with nothing run.
e2e_type "3"
e2e_wait_for "返回主面板"
e2e_expect_screen "${location_menu[@]}"
e2e_expect_cursor 13,1
before=$(e2e_work_state)
e2e_type "7"
e2e_press Enter
e2e_settle
e2e_expect_screen "${location_menu[@]}"
e2e_expect_cursor 13,1
e2e_type "0"
e2e_wait_for "[0]:退出软件"
e2e_expect_eq "working folder after the location menu" "$(e2e_work_state)" "$before"

# From the data directory: the folders, no working file left, the listing kept there.
build 1
expect_built "项目 Alpha" "项目 Alpha/文档" "项目 Alpha/文档/草稿運" "项目 Alpha/文档/定稿" \
    "项目 Alpha/代码" "运行"
e2e_expect_files "$E2E_WORK" mine.txt
e2e_expect_files "$data" Codes.Txt path.txt

# Typed and dragged locations: each copy is built and goes; the user's files stay.
build 2 "/My Files/tree.txt"
expect_built "Blank" "Blank/Path"
build 2 "'/My Files/大纲.txt'"
expect_built "拖动" "拖动/Dragged"
build 2 'C:\outlines\Tree3.txt'
expect_built "Windows" "Windows/反斜杠"
e2e_expect_files "$E2E_WORK" mine.txt
e2e_expect_files "$drive/My Files" tree.txt 大纲.txt
e2e_expect_files "$drive/Outlines" tree3.txt

# A bare name builds the working folder's own file, which the build leaves where it is.
build 2 "mine.txt"
expect_built "Mine" "Mine/Own"
e2e_expect_files "$E2E_WORK" mine.txt
cmp -s "$E2E_WORK/mine.txt" "$E2E_ROOT/mine.txt" || e2e_fail "the user's mine.txt changed"

# One TAB on the first line: that folder is made at the root of the drive.
build 2 "/rooted.txt"
expect_built "Here"
e2e_expect_folders "$drive/Top" "Sub"

# A code file saved as UTF-8 with a byte-order mark.
build 2 "/utf8.txt"
expect_built "根目录" "根目录/子目录"

e2e_expect_files "$E2E_WORK" mine.txt
e2e_leave

# A copy that is not found ends the program on the farewell screen, which names the file.
for location in "xyz.txt" ""; do
    e2e_start
    e2e_to_menu
    e2e_type "3"
    e2e_wait_for "返回主面板"
    e2e_type "2"
    e2e_wait_for "请输入代码所在位置"
    [ -z "$location" ] || e2e_type "$location"
    e2e_press Enter
    e2e_wait_for "请按[Q]键升级软件，或按任意键退出"
    e2e_expect_screen "无法找到 $location 记录文件！" "感谢使用该软件！" "软件来自：Vantoq系统工具" \
        "软件版本：1.0.1.0 二周年特别版" "请按[Q]键升级软件，或按任意键退出"
    e2e_expect_cursor 1,6
    e2e_type "x"
    e2e_expect_eq "exit status after '$location' was not found" "$(e2e_wait_exit)" 0
done

# A depth jump stops the build with a message that names the line; what was made stays, and
# so does the working copy.
e2e_code_file "$drive/jump.txt" "甲" "" $'\t'"乙" $'\t\t\t'"丙" "丁"
e2e_start
e2e_to_menu
e2e_type "3"
e2e_wait_for "返回主面板"
e2e_type "2"
e2e_wait_for "请输入代码所在位置"
e2e_type "/jump.txt"
e2e_press Enter
e2e_wait_for "按任意键退出"
e2e_expect_screen "代码文件第 4 行缩进错误：比上一行多了不止一个制表符，创建已停止！" \
    "已创建的文件夹保留不变。请修改代码后重试，按任意键退出"
e2e_expect_cursor 55,2
e2e_running || e2e_fail "the program ended before the key"
e2e_type "x"
e2e_expect_eq "exit status after a depth jump" "$(e2e_wait_exit)" 1
e2e_expect_terminal_restored
made+=("甲" "甲/乙")
e2e_expect_folders "$E2E_WORK" "${made[@]}"
e2e_expect_files "$E2E_WORK" mine.txt jump.txt
e2e_pass "build run"
