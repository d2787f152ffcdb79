# shellcheck shell=bash
# shellcheck disable=SC2016  # the checks handed to wine_differs are evaluated there
# The location prompt's line input edits whole characters: Backspace and Left over Chinese, a
# character typed over another, and the file looked for is the one the line shows (the build
# finds it, or the farewell names it). On a window of 30 columns the line wraps as the console
# wraps it, a double-byte character never straddling the right edge.
#
# Wine's console keeps a double-width character in one cell where Windows takes two: it places
# the cursor by characters in a row that holds Chinese, keeps a character that meets the right
# edge in the last cell, and takes a row of Chinese that the terminal wraps for one row. Under
# Wine the echo of an edit behind Chinese, or below a prompt that wrapped, lands in the wrong
# place and stays wrong; the line the program reads is right all the same, so there each part
# checks the first place where Wine differs, and then what the program did with the line.

code_file "$DRIVE/outlines/树.txt" "树木" $'\t'"枝"
code_file "$DRIVE/outlines/林.txt" "林" $'\t'"叶"
code_file "$DRIVE/outlines/a-long-name-for-a-narrow-window.txt" "Narrow" $'\t'"Window"
code_file "$DRIVE/outlines/abcdefghijklmnopqrS树.txt" "窄" $'\t'"宽"
code_file "$DRIVE/outlines/Latin.txt" "Latin" $'\t'"Root"

# echo_is ROW TEXT... COLUMN ROW: the input's rows from ROW, and the cursor.
echo_is() {
    local first="$1"
    shift
    expect_rows "$first" "${@:1:$# - 2}"
    expect_cursor "${@: -2:1}" "${@: -1}"
}

# echo_after_wine_differs ROW TEXT... COLUMN ROW: the same, where Wine's echo is already off.
echo_after_wine_differs() {
    [[ "$BACKEND" == wine ]] || echo_is "$@"
}

# to_location_prompt: menu "3", then "2".
to_location_prompt() {
    press 3
    wait_for "[2]自定义"
    press 2
    wait_for "发生错误概不负责"
}

# built FOLDER...: the build ran to its end and made these folders beside the earlier ones; a
# key leads back to the menu.
made=()
built() {
    made+=("$@")
    wait_for "$BUILD_DONE" "$BUILD_SECONDS"
    expect_row 1 "$BUILD_DONE"
    expect_folders "$WORK" "${made[@]}"
    press x
}

keys() {
    local -a all=()
    local _
    for _ in $(seq "$2"); do all+=("$1"); done
    press "${all[@]}"
}

start_at_menu

# Backspace removes the whole character, and "t" typed then joins nothing (a Backspace of one
# byte left the lead byte of 甲 behind, which took the "t" into a character nobody typed).
to_location_prompt
type_text '\outlines\树.tx甲'
echo_is 2 '\outlines\树.tx甲' 18 2
press BSpace
wine_differs "Wine, counting a character a cell, blanks the removed one's cells elsewhere" \
    'echo_is 2 "\\outlines\\树.tx" 16 2' 'expect_row 2 "\\outlines\\树.tx甲"'
type_text 't'
echo_after_wine_differs 2 '\outlines\树.txt' 17 2
press Enter
built "树木" "树木/枝"
expect_main_menu

# Left steps over the whole character, and a character typed there replaces it whole.
to_location_prompt
type_text '\outlines\甲.txt'
keys Left 5
wine_differs "in a row that holds Chinese Wine shows a placed cursor a column off" \
    'expect_cursor 11 2' 'expect_cursor 12 2'
type_text '林'
echo_after_wine_differs 2 '\outlines\林.txt' 13 2
press Enter
built "林" "林/叶"
expect_main_menu

# A typed character that CP936 cannot hold, whatever look-alike the code page has (À is no à),
# shows as "?", and the line names no file the program can pass on: the row says so and nothing
# is built, not even the file named by what was typed around it.
to_location_prompt
type_text '\outlines\LatÀin.txt'
echo_is 2 '\outlines\Lat?in.txt' 21 2
press Enter
wait_for "路径中有本软件不能传递的字符"
expect_screen "路径中有本软件不能传递的字符（显示为?），请将它改名后重试，按任意键返回主面板"
press x
expect_main_menu
expect_folders "$WORK" "${made[@]}"

# Two Backspaces over three characters, then more text: the farewell names the file looked for.
to_location_prompt
type_text '甲乙丙'
press BSpace BSpace
type_text ' 无.txt'
wine_differs "Wine, counting a character a cell, blanks the removed ones' cells elsewhere" \
    'echo_is 2 "甲 无.txt" 10 2' 'expect_row 2 "甲乙  无.txt"'
press Enter
expect_farewell_screen "无法找到 甲 无.txt 记录文件！"
press x
expect_exit 0

# A window of 30 columns: the prompt takes two rows, the input starts on the third and wraps at
# the edge; Backspace, Left, Home and End go back and forth across the wrap.
window_size 30 22
start
wait_for "请按任意键继续..." "$START_SECONDS"
press x
wait_for "[0]:退出软件"
to_location_prompt
expect_rows 1 "请输入代码所在位置（支持拖动，" "发生错误概不负责）："
expect_cursor 1 3
type_text '\outlines\a-long-name-for-a-narrow-window.txt'
echo_is 3 '\outlines\a-long-name-for-a-na' 'rrow-window.txt' 16 4
keys BSpace 20
wine_differs "Wine keeps the prompt's 25 Chinese characters in one row of 30 cells, which the \
terminal wraps: a cursor placed below it lands a row too high" \
    'echo_is 3 "\\outlines\\a-long-name-for" "" 26 3' 'expect_cursor 26 2'
type_text '-a-narrow-window.txt'
echo_after_wine_differs 3 '\outlines\a-long-name-for-a-na' 'rrow-window.txt' 16 4
keys Left 15
echo_after_wine_differs 4 'rrow-window.txt' 1 4
press Left
echo_after_wine_differs 3 '\outlines\a-long-name-for-a-na' 30 3
type_text 'A'
echo_after_wine_differs 3 '\outlines\a-long-name-for-a-nA' 'rrow-window.txt' 1 4
press Home
echo_after_wine_differs 3 '\outlines\a-long-name-for-a-nA' 1 3
press End
echo_after_wine_differs 4 'rrow-window.txt' 16 4
keys Left 16
type_text 'a'
echo_after_wine_differs 3 '\outlines\a-long-name-for-a-na' 'rrow-window.txt' 1 4
press Enter
built "Narrow" "Narrow/Window"

# A double-byte character that would straddle the edge starts the next row, the last column
# left blank; Backspace over it comes back to that column, Left steps onto it and over it.
wait_for "[0]:退出软件"
to_location_prompt
type_text '\outlines\abcdefghijklmnopqrs树.txt'
echo_after_wine_differs 3 '\outlines\abcdefghijklmnopqrs' '树.txt' 7 4
keys BSpace 5
echo_after_wine_differs 3 '\outlines\abcdefghijklmnopqrs' '' 30 3
type_text '树.txt'
keys Left 5
echo_after_wine_differs 4 '树.txt' 1 4
press Left
echo_after_wine_differs 3 '\outlines\abcdefghijklmnopqrs' 29 3
type_text 'S'
echo_after_wine_differs 3 '\outlines\abcdefghijklmnopqrS' '树.txt' 1 4
press Enter
built "窄" "窄/宽"
