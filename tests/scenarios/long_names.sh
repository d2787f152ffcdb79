# shellcheck shell=bash
# Long names in a code file saved as UTF-8, as Notepad and every Linux editor save it: a line is
# measured in CP936, as its folder's name is written. Two siblings alike in their first 255
# bytes of UTF-8 are two folders, each made whole; a line longer than 255 bytes of CP936 is named
# as too long, never cut into a name that fits, and the build goes on below it.

repeat() { local out="" i; for ((i = 0; i < $2; i++)); do out+="$1"; done; printf '%s' "$out"; }
gen84="$(repeat 根 84)"
long="$(repeat 根 127)ab"
# Each sibling's line is 256 bytes of UTF-8 (a TAB, 84 characters of 3 bytes and one more) and
# 171 of CP936.
printf '%s\r\n' "长目录" $'\t'"${gen84}甲" $'\t'"${gen84}乙" $'\t'"$long" $'\t\t'"子" \
    $'\t'"旁" >"$DRIVE/outlines.txt"

start_at_menu
build_from '..\outlines.txt'
wait_for "$BUILD_DONE" "$BUILD_SECONDS"
expect_screen "有 2 个文件夹未能创建：" "  第 4 行（路径太长）：$(repeat 根 28)" \
    "  第 5 行（上级文件夹未创建）：子" "$BUILD_DONE"
press x
expect_main_menu
leave
expect_folders 长目录 "${gen84}甲" "${gen84}乙" 旁
