# shellcheck shell=bash
# What a build tells the user: the folders it could not make, named above the completion line
# with why (a name Windows refuses, a device name, a name with a trailing blank whose children
# then fail, the children of a missing parent, a file of the name); a progress row while it runs;
# code files saved as UTF-16 (little- and big-endian, as Notepad's "Unicode" saves them) built like
# any other; and a NUL byte, which would make cmd.exe spin for ever, and a TAB inside a name,
# which Windows refuses, kept from every command while the build goes on.

# Windows refuses "?" and the device name CON, and drops the trailing blank of "after " where it
# is the last name only: its children name a folder "after " that md never made.
code_file "$DRIVE/outlines/mixed.txt" "好目录" $'\t'"问答?" $'\t\t'"子目录" "CON" $'\t'"sub" \
    "after " $'\t'"under after" $'\t\t'"deeper" "" "Fine" $'\t'"Child" "taken.txt"
utf16_file "$DRIVE/outlines/unicode.txt" le '根目录\r\n\t子目录\r\n\t业务\r\n'
utf16_file "$DRIVE/outlines/big endian.txt" be '大端\r\n\t子目录\r\n'
cp936_file "$DRIVE/outlines/zero byte.txt" 'Root\r\n\tA\0B\r\n\tC\r\n'

cp936_file taken.txt 'mine\r\n'
start_at_menu
build_from '..\outlines\mixed.txt'
wait_for "$BUILD_DONE" "$BUILD_SECONDS"
# Windows makes "after" of "after ", so md finds no parent for the line below it.
expect_screen "有 7 个文件夹未能创建：" "  第 2 行（名称无效）：问答?" \
    "  第 3 行（上级文件夹未创建）：子目录" "  第 4 行（名称无效）：CON" \
    "  第 5 行（上级文件夹未创建）：sub" "  第 7 行（原因不明）：under after" \
    "  第 8 行（上级文件夹未创建）：deeper" "  第 12 行（已有同名文件）：taken.txt" "$BUILD_DONE"
expect_cursor 1 10
press x
expect_main_menu
expect_folders "$WORK" 好目录 after Fine Fine/Child
expect_cp936_file taken.txt 'mine\r\n'
rm "$WORK/taken.txt"

# 业 is U+4E1A: in the little-endian file its low byte is a Ctrl-Z, which ends no UTF-16 file.
build_from '..\outlines\unicode.txt'
expect_build_done
build_from '"..\outlines\big endian.txt"'
expect_build_done
expect_folders "$WORK" 好目录 after Fine Fine/Child 根目录 根目录/子目录 根目录/业务 大端 大端/子目录

# The progress row, caught in the middle of a build: the number of the folder being made, how
# many there are, and its name; nothing else on the screen.
total="$(by_build native 2000 wine 300)"
for ((n = 1; n <= total; n++)); do printf '目录%04d\r\n' "$n"; done |
    iconv -f UTF-8 -t CP936 >"$DRIVE/outlines/many.txt"
progress_row_seen() {
    local shown rest
    shown="$(screen)"
    [[ "$shown" =~ ^正在创建文件夹\ ([0-9]+)/$total：目录([0-9]{4})$ ]] || return 1
    local made="${BASH_REMATCH[1]}" named="${BASH_REMATCH[2]}"
    ((made > 1 && made < total)) || return 1
    expect_eq "the folder named in the progress row" "$((10#$named))" "$made"
    rest="$(screen | sed 1d | tr -d '\n')"
    expect_eq "the rest of the screen during the build" "$rest" ""
}
build_from '..\outlines\many.txt'
eventually "$BUILD_SECONDS" progress_row_seen || fail "no progress row seen during the build"
wait_for "$BUILD_DONE" "$BUILD_SECONDS"
expect_screen "$BUILD_DONE"
press x
expect_main_menu
expect_eq "folders made from many.txt" "$(find "$WORK" -maxdepth 1 -name '目录*' | wc -l)" "$total"
leave

# A NUL byte never reaches a command line, nor a TAB inside a name: their lines are named, and
# the build goes on.
cp936_file "$DRIVE/outlines/tab inside.txt" 'Top\r\n\tNa\tme\r\n\tNext\r\n'
start_at_menu
build_from '"..\outlines\zero byte.txt"'
wait_for "$BUILD_DONE" "$BUILD_SECONDS"
expect_screen "有 1 个文件夹未能创建：" "  第 2 行（含控制字符）：A?B" "$BUILD_DONE"
press x
expect_main_menu
build_from '"..\outlines\tab inside.txt"'
wait_for "$BUILD_DONE" "$BUILD_SECONDS"
expect_screen "有 1 个文件夹未能创建：" "  第 2 行（名称中有制表符）：Na?me" "$BUILD_DONE"
press x
expect_main_menu
leave
expect_folders Root C
expect_folders Top Next

# A character that CP936 cannot hold stops the build on its line, whatever look-alike the code
# page has (À is no à): the line is named, the folders above it stay, and the program ends.
bytes_file "$DRIVE/outlines/accent.txt" '\xef\xbb\xbfAccent\r\n\t\xc3\x80\r\n\tafter\r\n'
start_at_menu
build_from '..\outlines\accent.txt'
wait_for "创建已停止" "$BUILD_SECONDS"
expect_screen "代码文件第 2 行含有无法用于文件夹名称的字符，创建已停止！" \
    "已创建的文件夹保留不变。请修改代码后重试，按任意键退出"
press x
expect_exit 1
expect_folders Accent
