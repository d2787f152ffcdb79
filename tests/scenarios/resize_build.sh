# shellcheck shell=bash
# A terminal resized while a build runs: the folders not made are listed at the size the
# terminal has when the list is drawn, each within its width; and after a storm of resizes that
# ends at 80 columns every screen is laid out at 80 columns again, however narrow the window was
# when the screen was drawn.

# resize_pane COLUMNS ROWS: the running copy's pane takes that size, as a user drags a window.
resize_pane() {
    tmux_cmd resize-window -t "=$INSTANCE:" -x "$1" -y "$2" ||
        fail "cannot resize the pane to $1 x $2"
}

# Long enough that the build outlasts the resizes below on a loaded machine as well: a list drawn
# before the storm is over would be cut to a narrower window than the one it ends at.
total="$(by_build native 6000 wine 200)"
{
    printf '根\r\n'
    for ((n = 1; n <= total; n++)); do printf '\t目录%04d\r\n' "$n"; done
    for n in 1 2 3; do printf '\t坏?%d%s\r\n' "$n" "$(printf 'x%.0s' {1..70})"; done
} | iconv -f UTF-8 -t CP936 >"$DRIVE/tree.txt"

start_at_menu
build_from '..\tree.txt'
wait_for "正在创建文件夹" "$BUILD_SECONDS"
resize_pane 50 22
wait_for "$BUILD_DONE" "$BUILD_SECONDS"
# The columns a text takes on the screen: two for a Chinese character.
width_of() { printf '%s' "$1" | iconv -f UTF-8 -t CP936 | wc -c; }
# listed N COLUMNS: the row of line N's name, cut to fill COLUMNS columns.
listed() {
    local head="  第 $(($1 + total + 1)) 行（名称无效）：坏?$1"
    printf '%s' "$head$(printf 'x%.0s' $(seq $(($2 - $(width_of "$head")))))"
}
# Each row within 49 columns, the last one blank: none wraps.
listed_at_50() {
    expect_screen "有 3 个文件夹未能创建：" "$(listed 1 49)" "$(listed 2 49)" "$(listed 3 49)" \
        "$BUILD_DONE"
}
# The console tells the program 80 columns still: each row is cut within 79 of them, and the
# terminal wraps it at 50.
listed_at_80() {
    local n
    for n in 1 2 3; do
        expect_row $((2 * n)) "$(listed "$n" 50)"
        expect_row $((2 * n + 1)) "$(printf 'x%.0s' {1..29})"
    done
    expect_row 8 "$BUILD_DONE"
}
wine_differs "Wine's console keeps its size when the terminal it runs on is resized" \
    listed_at_50 listed_at_80

# A storm of resizes, narrow and wide, while the build runs and while a screen waits for its key,
# ending at 80 columns: the main menu is drawn at 80 columns, the done screen too.
press x
expect_main_menu
resize_pane 80 22
rm -r "$WORK/根"
build_from '..\tree.txt'
wait_for "正在创建文件夹" "$BUILD_SECONDS"
for size in 30 80 30 64 30 80; do
    resize_pane "$size" 22
    sleep 0.1
done
wait_for "$BUILD_DONE" "$BUILD_SECONDS"
expect_screen "有 3 个文件夹未能创建：" "$(listed 1 79)" "$(listed 2 79)" "$(listed 3 79)" \
    "$BUILD_DONE"
press x
expect_main_menu
# A screen drawn while the window is narrow, wrapped there, is laid out at 80 columns again when
# the window grows, also after a storm of resizes that ends there.
if only_on native "Wine's console keeps its size when the terminal it runs on is resized"; then
    resize_pane 30 22
    press 9
    wait_for "数字运作软件："
    expect_row 3 "软件将提供以下服务，请选择相对"
    resize_pane 80 22
    expect_main_menu
    for size in 30 80 30 64 80; do
        resize_pane "$size" 22
        sleep 0.1
    done
    expect_main_menu
fi
leave
