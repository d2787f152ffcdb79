# shellcheck shell=bash
# Menu "3": the location menu; building from the code file in the data directory and from
# locations typed in every form a user has (a path with a blank, a dragged path in quotes, a drive
# letter with letter case of its own, a bare name of the user's own file in the working folder,
# POSIX paths on the native build), each leaving nothing behind but the folders; a first line
# one TAB deep, made at the root of the drive; a code file in UTF-8 with a mark; a location whose
# copy is not found, ending on the farewell screen; and the stop on a depth jump.

# 運 ends in the byte of a backslash: the sibling after it must still land beside it.
code_file "$DATA_DIR/Codes.Txt" "项目 Alpha" $'\t'"文档" $'\t\t'"草稿運" $'\t\t'"定稿" \
    $'\t'"代码" "运行"
code_file "$DRIVE/My Files/tree.txt" "Blank" $'\t'"Path"
code_file "$DRIVE/大纲/代码.txt" "拖动" $'\t'"Dragged"
code_file "$DRIVE/Outlines/tree3.txt" "Windows" $'\t'"反斜杠"
code_file "$DRIVE/rooted.txt" $'\t'"Top" $'\t\t'"Sub" "Here"
bytes_file "$DRIVE/utf8.txt" '\xef\xbb\xbf根目录\n\t子目录\n'
code_file "$DRIVE/elsewhere/xyz.txt" "Elsewhere"
code_file mine.txt "Mine" $'\t'"Own"
code_file 我的代码.txt "我的" $'\t'"自己"
: >"$WORK/empty.txt"
own=(mine.txt 我的代码.txt empty.txt)
# The user's files as they were, to find them unchanged.
keep_copy() { mkdir -p "$SCRATCH/kept/${1%/*}" && cp "$1" "$SCRATCH/kept/$1"; }
for file in "$DATA_DIR/Codes.Txt" "$DRIVE/My Files/tree.txt" "$DRIVE/大纲/代码.txt" \
    "$DRIVE/Outlines/tree3.txt" "$WORK/mine.txt" "$WORK/我的代码.txt"; do
    keep_copy "$file"
done
expect_unchanged() {
    local file
    for file in "$@"; do expect_same_file "$file" "$SCRATCH/kept/$file"; done
}

made=()
# expect_built FOLDER...: these folders are made, beside those of the earlier builds, and the
# working folder holds no file but the user's own.
expect_built() {
    made+=("$@")
    expect_folders "$WORK" "${made[@]}"
    expect_files "$WORK" "${own[@]}"
}

expect_location_menu() {
    expect_screen "${LOCATION_MENU_ROWS[@]}"
    expect_cursor 13 1
}

start_at_menu

# The location menu: other keys redraw it, "0" goes back with nothing run.
before="$(folder_state)"
press 3
expect_location_menu
for key in 3 7 9 q Enter Escape; do
    press "$key"
    expect_location_menu
done
settle
expect_location_menu
press 0
expect_main_menu
expect_eq "working folder after the location menu" "$(folder_state)" "$before"

# "1": the code file stored in the data directory; its listing stays there as path.txt.
press 3
expect_location_menu
press 1
expect_build_done
expect_built "项目 Alpha" "项目 Alpha/文档" "项目 Alpha/文档/草稿運" "项目 Alpha/文档/定稿" \
    "项目 Alpha/代码" "运行"
expect_data_files Codes.Txt path.txt
expect_unchanged "$DATA_DIR/Codes.Txt"

# "2", typed locations: each copy goes after its build, the user's file stays where it is. A path
# with a blank, typed without quotes from the root of the drive; a dragged path, in double
# quotes; the drive letter, with letter case that differs from the disk's.
build_from '\My Files\tree.txt'
expect_build_done
expect_built "Blank" "Blank/Path"
build_from "\"$(win_path "$DRIVE/大纲/代码.txt")\""
expect_build_done
expect_built "拖动" "拖动/Dragged"
build_from "$DRIVE_LETTER:\\outlines\\Tree3.txt"
expect_build_done
expect_built "Windows" "Windows/反斜杠"
expect_files "$DRIVE/My Files" tree.txt
expect_files "$DRIVE/大纲" 代码.txt
expect_files "$DRIVE/Outlines" tree3.txt
expect_unchanged "$DRIVE/My Files/tree.txt" "$DRIVE/大纲/代码.txt" "$DRIVE/Outlines/tree3.txt"

if only_on native "a user of the native build types POSIX paths, \"/\" standing for the root \
of the drive and \"~\" for the home folder, and a POSIX terminal pastes a dragged file as a \
single-quoted shell word, a file manager as a shell-escaped one with a blank behind"; then
    code_file "$DRIVE/My Files/posix.txt" "Posix" $'\t'"Slash"
    code_file "$DRIVE/My Files/大纲.txt" "引号" $'\t'"Quoted"
    code_file "$DRIVE/My Files/it's (1) & 运.txt" "转义" $'\t'"Escaped"
    code_file "$PROFILE/My Outlines/家.txt" "家" $'\t'"Home"
    keep_copy "$DRIVE/My Files/it's (1) & 运.txt"
    keep_copy "$PROFILE/My Outlines/家.txt"
    build_from "/My Files/posix.txt"
    expect_build_done
    expect_built "Posix" "Posix/Slash"
    build_from "'/My Files/大纲.txt'"
    expect_build_done
    expect_built "引号" "引号/Quoted"
    build_from "/My\\ Files/it\\'s\\ \\(1\\)\\ \\&\\ 运.txt "
    expect_build_done
    expect_built "转义" "转义/Escaped"
    # shellcheck disable=SC2088  # the program reads the tilde, not this shell
    build_from '~/My\ Outlines/家.txt'
    expect_build_done
    expect_built "家" "家/Home"
    expect_files "$DRIVE/My Files" posix.txt tree.txt 大纲.txt "it's (1) & 运.txt"
    expect_unchanged "$DRIVE/My Files/it's (1) & 运.txt" "$PROFILE/My Outlines/家.txt"
fi

# A bare name builds the working folder's own file, which the build must not delete: it is the
# user's only copy.
build_from mine.txt
expect_build_done
expect_built "Mine" "Mine/Own"
build_from 我的代码.txt
expect_build_done
expect_built "我的" "我的/自己"
expect_unchanged "$WORK/mine.txt" "$WORK/我的代码.txt"

# One TAB on the first line: that folder is made at the root of the drive.
build_from '\rooted.txt'
expect_build_done
expect_built "Here"
expect_folders "$DRIVE/Top" "Sub"

# A code file saved as UTF-8 with a byte-order mark.
build_from '\utf8.txt'
expect_build_done
expect_built "根目录" "根目录/子目录"

leave
expect_built

# A copy that is not found ends the program on the farewell screen, which names the file: a bare
# name of a file elsewhere (nothing is copied into the working folder, and the listing has no
# such file), and nothing typed at all.
for location in xyz.txt ""; do
    start_at_menu
    build_from "$location"
    expect_farewell_screen "无法找到 $location 记录文件！"
    press x
    expect_exit 0
    expect_built
done

# A file of the user's built where it lies, by its bare name, is kept: no command deletes it, and
# the completion line stands on row 1 all the same.
start_at_menu
build_from empty.txt
expect_build_done
leave
expect_built
expect_same_file empty.txt /dev/null

# A depth jump stops the build with a message that names the line, and a key ends the program
# with status 1, without the farewell. What was made stays; the working copy goes, so that the
# same build works once the line is mended.
code_file "$DRIVE/outlines/jump.txt" "甲" "" $'\t'"乙" $'\t\t\t'"丙" "丁"
start_at_menu
build_from "$(win_path "$DRIVE/outlines/jump.txt")"
wait_for "按任意键退出" "$BUILD_SECONDS"
expect_screen "代码文件第 4 行缩进错误：比上一行多了不止一个制表符，创建已停止！" \
    "已创建的文件夹保留不变。请修改代码后重试，按任意键退出"
expect_cursor 55 2
settle
expect_running
press x
expect_exit 1
expect_terminal_restored
expect_built "甲" "甲/乙"
code_file "$DRIVE/outlines/jump.txt" "甲" "" $'\t'"乙" $'\t\t'"丙" "丁"
start_at_menu
build_from "$(win_path "$DRIVE/outlines/jump.txt")"
expect_build_done
leave
expect_built "甲/乙/丙" "丁"
