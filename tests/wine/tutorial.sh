#!/usr/bin/env bash
# Menu "1": Learn.Txt written in code page 936 with CR LF lines and opened with the .txt
# program, the menu back without a key; a user's edits lost on the next "1"; the example
# outline, copied into a code file of its own, builds its 23 folders in three trees.
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"

# The tutorial as the user reads it, kept here in UTF-8 with LF line ends.
TUTORIAL="$HARNESS_DIR/tutorial.utf8.txt"

prepare_scenario
LEARN_BYTES="$SCENARIO_DIR/learn.cp936"
sed 's/$/\r/' "$TUTORIAL" | iconv -f UTF-8 -t CP936 >"$LEARN_BYTES" ||
    setup_fail "cannot convert $TUTORIAL to code page 936"

expect_tutorial_file() {
    expect_file Learn.Txt
    cmp -s "$WORK_DIR/Learn.Txt" "$LEARN_BYTES" ||
        fail "Learn.Txt differs from $TUTORIAL in CP936 with CR LF:$(echo; cmp "$WORK_DIR/Learn.Txt" "$LEARN_BYTES")"
}

start_at_main_menu

# No program is associated with .txt in a fresh prefix: Wine's start says so and returns, and
# the menu comes back without a key.
send_keys 1
expect_main_menu
expect_tutorial_file
expect_no_file Open.bat

# The user writes into the tutorial; the next "1" writes it anew and starts the editor on it,
# complete and closed.
printf 'my own note\r\n' >>"$WORK_DIR/Learn.Txt"
install_recording_editor
send_keys 1
expect_main_menu
expect_tutorial_file
expect_editor_opened 1 learn.txt "$(stat -c %s "$LEARN_BYTES")"

# The 23 example lines as they stand in the tutorial, the user's code file.
mkdir -p "$SCENARIO_DIR/outlines"
sed -n '11,33p' "$WORK_DIR/Learn.Txt" >"$SCENARIO_DIR/outlines/example.txt"
build_from "$(windows_path "$SCENARIO_DIR/outlines/example.txt")"
expect_build_done 120
expect_tree <<'TREE'
办公软件 Office
办公软件 Office/文字处理 Writer
办公软件 Office/文字处理 Writer/v1.0
办公软件 Office/文字处理 Writer/v2.0
办公软件 Office/表格 Calc
办公软件 Office/演示 Slides
办公软件 Office/演示 Slides/2019版
办公软件 Office/演示 Slides/2021版
办公软件 Office/演示 Slides/2023版
办公软件 Office/演示 Slides/模板 Templates
办公软件 Office/演示 Slides/插件 Plugins
办公软件 Office/演示 Slides/字体 Fonts
办公软件 Office/演示 Slides/帮助 Help
办公软件 Office/邮件 Mail
办公软件 Office/邮件 Mail/客户端 Client
办公软件 Office/邮件 Mail/服务端 Server
办公软件 Office/词典 Dictionary
开发工具 DevTools
开发工具 DevTools/编辑器 Editor
开发工具 DevTools/编译器 Compiler
图像软件 Graphics
图像软件 Graphics/画图 Paint
图像软件 Graphics/看图 Viewer
TREE
expect_no_file example.txt
expect_file "$SCENARIO_DIR/outlines/example.txt"

leave_program
expect_no_file Learn.Txt
