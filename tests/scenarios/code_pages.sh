# shellcheck shell=bash
scenario_locales zh_CN.UTF-8 en_US.UTF-8 ja_JP.UTF-8
# The program on a Windows of any language (under Wine: ANSI code page 936, 1252 or 932): its
# screens read right, with the cursor where two columns are counted for a Chinese character;
# Chinese typed at the location prompt echoes as typed and reaches the program as CP936; a code
# file named in Chinese is found, copied and built, since the program opens and asks about its
# own files by their UTF-16 names; and a report names its file in a folder named in Chinese.
# Where Wine's cmd.exe reads the batch files in another code page (batch_code_page.sh), the
# command lines that name the code file or the folders do not do what they say: declared below.
# The outline's names are CP936 bytes that are characters in code pages 437 and 932 too, so that
# what Wine's cmd.exe makes of them is one definite name.
why="Wine's cmd.exe reads batch lines in the OEM code page $(interpreter_code_page) of its \
locale, not in the 936 that the start-up's chcp set"
reads_936() { [[ "$(interpreter_code_page)" == 936 ]]; }
outline=("中文" $'\t目录' $'\t\t文档')
tree_as_written() { expect_folders "$WORK" 中文 中文/目录 中文/目录/文档; }
tree_as_read() {
    local top child grandchild
    top="$(as_interpreter_reads 中文)"
    child="$top/$(as_interpreter_reads 目录)"
    grandchild="$child/$(as_interpreter_reads 文档)"
    expect_folders "$WORK" "$top" "$child" "$grandchild"
}
# A text's width on the screen: its CP936 bytes.
width() { printf '%s' "$1" | iconv -f UTF-8 -t CP936 | wc -c; }

start
expect_startup_screen
press x
expect_main_menu

# A code file in another folder, named and typed in Chinese.
code_file "$DRIVE/outlines/大纲.txt" "${outline[@]}"
location="$(win_path "$DRIVE/outlines/大纲.txt")"
press 3
wait_for "[1]默认保存目录  [2]自定义  [0]返回主面板"
press 2
wait_for "$LOCATION_PROMPT"
type_text "$location"
expect_row 2 "$location"
expect_cursor $(($(width "$location") + 1)) 2
press Enter
# The copy command names the file in Chinese: where the interpreter reads it in another code
# page, it names a file that is not there, and the program says which one it did not find.
not_copied() {
    expect_farewell_screen "无法找到 大纲.txt 记录文件！"
    press x
    expect_exit 0
}
if reads_936; then
    expect_build_done
    tree_as_written
    expect_missing 大纲.txt
else
    wine_differs "$why: the copy command names no file there" tree_as_written not_copied
    start_at_menu
fi
expect_cp936_file "$DRIVE/outlines/大纲.txt" "中文\r\n\t目录\r\n\t\t文档\r\n"

# The same code file in the working folder, by its bare name: the program finds it there itself
# and builds it, and it stays, being the user's own. The folders are made by md command lines.
rm -rf "${WORK:?}"/*
code_file 大纲.txt "${outline[@]}"
build_from "大纲.txt"
# The program asks the disk for the folders by the names it wrote: where the interpreter made
# them under other names, the build names them as not made.
done_alone() {
    wait_for "$BUILD_DONE" "$BUILD_SECONDS"
    expect_screen "$BUILD_DONE"
}
done_naming_the_tree() {
    wait_for "$BUILD_DONE" "$BUILD_SECONDS"
    expect_screen "有 3 个文件夹未能创建：" "  第 1 行（原因不明）：中文" \
        "  第 2 行（上级文件夹未创建）：目录" "  第 3 行（上级文件夹未创建）：文档" \
        "$BUILD_DONE"
}
if reads_936; then
    done_alone
else
    wine_differs "$why: the build names the folders it asked for as not made" done_alone \
        done_naming_the_tree
fi
press x
expect_main_menu
if reads_936; then
    tree_as_written
else
    wine_differs "$why" tree_as_written tree_as_read
fi
expect_cp936_file 大纲.txt "中文\r\n\t目录\r\n\t\t文档\r\n"
leave

# A report names the file it could not make with its folder, whose name is Chinese; it stands
# below the last screen's rows, never over them. A folder stands where the code file is made.
WORK="$DRIVE/工作"
mkdir -p "$WORK/Codes.Txt"
report_row="无法创建文件：$(by_build native "$WORK/Codes.Txt" wine 'D:\工作\Codes.Txt')"
start_at_menu
press 2
wait_for "Runtime error 5"
expect_rows 1 "${MAIN_MENU_ROWS[@]}" "Runtime error 5"
expect_wrapped_row 9 "$report_row"
if only_on wine "the Windows program's own console window: waits for a key after a report"; then
    # Alone on its console, as after a double-click in Explorer: the window would close with the
    # program, so it waits for a key first, on the row below the report.
    expect_wrapped_row 9 "$report_row"
    expect_row 10 "此文件夹不能写入，或有同名的只读文件、文件夹：请在您自己的文件夹中运行本软件"
    expect_row 11 "请按任意键关闭窗口..."
    settle
    expect_running
fi
after_report
expect_exit 5
if only_on wine "a console shared with the interpreter that started the program"; then
    # Started from cmd.exe, whose window stays open: no wait.
    exe="$(unix_in_wine "$PROGRAM")"
    PROGRAM='C:\windows\system32\cmd.exe'
    start /c "$exe"
    to_menu
    press 2
    wait_for "$report_row"
    expect_exit 5
    [[ "$(screen)" != *"请按任意键关闭窗口"* ]] || fail "the shared console waited for a key"
fi
