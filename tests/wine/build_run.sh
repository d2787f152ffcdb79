#!/usr/bin/env bash
# Menu "3": the location menu; building from the code file in the data directory and from
# typed locations (a path with a blank, a quoted path, bare names of the user's own files in
# the working folder), each leaving nothing behind but the folders; a location whose copy is
# not found ends on the farewell screen.
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"

OUTLINE='项目\r\n\t文档\r\n\t\t草稿\r\n\t代码\r\n其他\r\n'
OUTLINE_TREE="$(printf '%s\n' 项目 项目/文档 项目/文档/草稿 项目/代码 其他)"

LOCATIONS="$(printf '%s\n' "代码文件在：" "[1]默认保存目录  [2]自定义  [0]返回主面板")"

expect_locations() {
    expect_screen <<<"$LOCATIONS"
    expect_cursor 13 1
}

# After a build the working folder holds the outline's folders and the files given, nothing
# else: no working copy, Path.Txt, Fixit.bat or Open.bat. The folders are removed for the next
# build.
expect_only_outline_built() {
    expect_tree <<<"$OUTLINE_TREE"
    local files
    files="$(cd "$WORK_DIR" && find . -maxdepth 1 -type f | sed 's|^\./||' | LC_ALL=C sort | xargs)"
    [[ "$files" == "$*" ]] || fail "the working folder holds the files \"$files\", expected \"$*\""
    (cd "$WORK_DIR" && find . -mindepth 1 -maxdepth 1 -type d -exec rm -rf {} +)
}

prepare_scenario
write_cp936 "$DATA_DIR/Codes.Txt" "$OUTLINE"
start_at_main_menu

# Keys other than 0, 1, 2 redraw the location menu; "0" returns and runs nothing.
send_keys 3
expect_locations
for key in 3 9 q Enter Escape; do
    send_keys "$key"
    expect_locations
done
send_keys 0
expect_main_menu
[[ -z "$(ls -A "$WORK_DIR")" ]] || fail "location menu \"0\" left files: $(ls -A "$WORK_DIR")"

# "1": the code file stored in the data directory; its listing stays there as path.txt.
send_keys 3
expect_locations
send_keys 1
expect_build_done
expect_only_outline_built
expect_file_cp936 "$DATA_DIR/Codes.Txt" "$OUTLINE"
expect_file "$DATA_DIR/path.txt"

# "2": typed locations. A path with a blank, typed without quotes; a dragged path in quotes.
# Each copy is deleted after its build; the user's file stays where it is.
write_cp936 "$SCENARIO_DIR/My Files/tree.txt" "$OUTLINE"
write_cp936 "$SCENARIO_DIR/大纲/代码.txt" "$OUTLINE"
for location in "$(windows_path "$SCENARIO_DIR/My Files/tree.txt")" \
    "\"$(windows_path "$SCENARIO_DIR/大纲/代码.txt")\""; do
    build_from "$location"
    expect_build_done
    expect_only_outline_built
done
expect_file_cp936 "$SCENARIO_DIR/My Files/tree.txt" "$OUTLINE"
expect_file_cp936 "$SCENARIO_DIR/大纲/代码.txt" "$OUTLINE"

# A bare name of a file in the working folder: the copy is the file itself, and the build must
# not delete the user's only copy.
for own in mine.txt 我的代码.txt; do
    write_cp936 "$own" "$OUTLINE"
    build_from "$own"
    expect_build_done
    expect_only_outline_built "$own"
    expect_file_cp936 "$own" "$OUTLINE"
    rm -f "$WORK_DIR/$own"
done

# A bare name of a file elsewhere: nothing is copied into the working folder, the listing has
# no such file, and the farewell screen names it.
write_cp936 "$SCENARIO_DIR/outlines/xyz.txt" "$OUTLINE"
build_from xyz.txt
expect_farewell_screen "无法找到 xyz.txt 记录文件！"
send_keys x
expect_exit_status 0
expect_tree </dev/null
[[ -z "$(ls -A "$WORK_DIR")" ]] || fail "the not-found ending left files: $(ls -A "$WORK_DIR")"
