# shellcheck shell=bash
# A location or folder typed or dropped that holds characters CP936 cannot hold (Korean, an
# emoji) names no file the program can pass on: without them it would name another file. The
# echo shows each as "?", and one row says so instead of using another path; nothing is run.

mkdir -p "$DRIVE/outlines"
code_file "$DRIVE/outlines/.txt" "Other"  # the path without the characters
location="$(win_path "$DRIVE/outlines")"
folder_row="路径中有本软件不能传递的字符（显示为?），请将它改名后重试，按任意键返回主面板"

start_at_menu
press 3
wait_for "[1]默认保存目录  [2]自定义  [0]返回主面板"
press 2
wait_for "$LOCATION_PROMPT"
type_text "$location\\한국.txt"
expect_row 2 "$location\\??.txt"
press Enter
wait_for "$folder_row"
expect_screen "$folder_row"
press x
expect_main_menu

# Dropped onto the window, as a path with an emoji.
press 3
wait_for "[1]默认保存目录  [2]自定义  [0]返回主面板"
press 2
wait_for "$LOCATION_PROMPT"
paste_text "$location\\📁.txt"
expect_row 2 "$location\\?.txt"
press Enter
wait_for "$folder_row"
press x
expect_main_menu
leave
expect_files "$WORK"
expect_missing Other
