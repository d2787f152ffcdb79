# shellcheck shell=bash
scenario_only native "the keys of a POSIX shell's prompt; a Windows console's line input types their bytes"
# Every line input takes the keys of a Linux prompt, moving and erasing by whole characters and
# typing nothing: Ctrl-A and Ctrl-E to the start and the end, Ctrl-B and Ctrl-F a character back
# and on, Ctrl-U erases up to the cursor, Ctrl-K from it, Ctrl-W the word before it. The line the
# echo shows is the one the program takes: the build finds the file, the copy reaches the folder.
code_file "$DRIVE/outlines/tree.txt" "Root" $'\t'"甲"
mkdir -p "$DRIVE/kept"

# echo_is TEXT COLUMN: the input's row, and the cursor on it.
echo_is() {
    expect_row 2 "$1"
    expect_cursor "$2" 2
}

start_at_menu
press 3
wait_for "[2]自定义"
press 2
wait_for "$LOCATION_PROMPT"
type_text '旧的 \outlines\trXX.txt'
echo_is '旧的 \outlines\trXX.txt' 24
press C-b C-b C-b C-b C-b C-b
echo_is '旧的 \outlines\trXX.txt' 18
press C-k
echo_is '旧的 \outlines\tr' 18
type_text 'ee.txt'
echo_is '旧的 \outlines\tree.txt' 24
press C-a
echo_is '旧的 \outlines\tree.txt' 1
press C-f C-f C-f
echo_is '旧的 \outlines\tree.txt' 6
press C-u
echo_is '\outlines\tree.txt' 1
press C-e
echo_is '\outlines\tree.txt' 19
type_text ' 多余'
echo_is '\outlines\tree.txt 多余' 24
press C-w
echo_is '\outlines\tree.txt' 20
press BSpace Enter
wait_for "$BUILD_DONE" "$BUILD_SECONDS"
expect_folders "$WORK" Root "Root/甲"
press x
expect_main_menu

# The folder a code file is copied into.
install_recording_editor
start_at_menu
write_and_store 3
wait_for "请输入（或拖动）文件夹名称："
type_text 'C:\somewhere else'
press C-w C-w
type_text 'C:\kept'
expect_rows 1 "输入错误概不负责！" '请输入（或拖动）文件夹名称：C:\kept'
press Enter
wait_for "$BUILD_DONE"
expect_exists "$DRIVE/kept/Codes.Txt"
press x
leave
