# shellcheck shell=bash
scenario_only native "a terminal of any size; the Windows console window is set to 80 x 22"
# A terminal smaller than the program's 80 x 22 window that does not grow when asked (tmux's
# pane, a tiled window): every screen fits the 60 columns and 20 rows there are. The folders a
# build could not make are listed as far as the rows go, under their heading, with the row of
# how many more there are and the completion line below them; nothing scrolls off the top.
window_size 60 20
long="a?$(printf 'x%.0s' {1..70})"
lines=("根")
for n in $(seq -w 1 30); do lines+=($'\t'"坏?$n"); done
lines[2]=$'\t'"$long"
code_file "$DRIVE/outlines/tree.txt" "${lines[@]}"

start
expect_startup_screen
to_menu
expect_eq "the pane's size" "$(tmux_cmd display-message -p -t "=$INSTANCE:" '#{pane_width}x#{pane_height}')" 60x20
build_from 'C:\outlines\tree.txt'
wait_for "$BUILD_DONE" "$BUILD_SECONDS"
listed=("有 30 个文件夹未能创建：" "  第 2 行（名称无效）：坏?01" "  第 3 行（名称无效）：${long:0:36}")
for n in $(seq 4 17); do listed+=("  第 $n 行（名称无效）：坏?$(printf '%02d' $((n - 1)))"); done
expect_screen "${listed[@]}" "  另有 14 个未列出" "$BUILD_DONE"
expect_cursor 1 20
expect_folders "$WORK" 根
press x
expect_main_menu
leave
expect_final_screen "${FAREWELL_ROWS[@]}"
