# shellcheck shell=bash
# An outline may come from anyone: a line whose path would start with two separators names a
# network share (md would contact the host, with the user's credentials) or a device. It is
# never handed to the interpreter, wherever it stands: named with its reason, the lines below it
# with it, and the build goes on. The console's devices, CONIN$ and CONOUT$, are names Windows
# refuses, not files that stand there.

code_file "$DRIVE/outlines/network.txt" '\\127.0.0.1\c$\made' $'\t'"sub" "ok" '\\?\UNC\h\s' \
    '//host/share'
# The first line at depth one is taken from the drive's root: its backslash and the name's make
# two.
code_file "$DRIVE/outlines/rooted.txt" $'\t''\host\share\x' $'\t\t'"in" $'\t'"next"
code_file "$DRIVE/outlines/devices.txt" 'CONIN$' $'\t'"sub" 'conout$' "made"

start_at_menu
build_from '..\outlines\network.txt'
wait_for "$BUILD_DONE" "$BUILD_SECONDS"
expect_screen "有 4 个文件夹未能创建：" '  第 1 行（网络或设备路径）：\\127.0.0.1\c$\made' \
    "  第 2 行（上级文件夹未创建）：sub" '  第 4 行（网络或设备路径）：\\?\UNC\h\s' \
    "  第 5 行（网络或设备路径）：//host/share" "$BUILD_DONE"
press x
expect_main_menu
build_from '..\outlines\rooted.txt'
wait_for "$BUILD_DONE" "$BUILD_SECONDS"
expect_screen "有 2 个文件夹未能创建：" '  第 1 行（网络或设备路径）：\host\share\x' \
    "  第 2 行（上级文件夹未创建）：in" "$BUILD_DONE"
press x
expect_main_menu
build_from '..\outlines\devices.txt'
wait_for "$BUILD_DONE" "$BUILD_SECONDS"
expect_screen "有 3 个文件夹未能创建：" '  第 1 行（名称无效）：CONIN$' "  第 2 行（上级文件夹未创建）：sub" \
    '  第 3 行（名称无效）：conout$' "$BUILD_DONE"
press x
expect_main_menu
leave
expect_folders "$WORK" ok made
expect_dir "$DRIVE/next"
expect_missing "$DRIVE/127.0.0.1" "$DRIVE/host" "$DRIVE/h"
