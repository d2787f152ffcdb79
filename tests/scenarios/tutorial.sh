# shellcheck shell=bash
# Menu "1": the tutorial Learn.Txt, written in the charset of the user's files (code page 936 on
# Windows, the locale's charset on the native build, so that every editor there shows it right)
# with CR LF after every line and no mark, and opened with the program for .txt files; the menu
# back without a key; a user's edits lost on the next "1"; the example outline, copied into a
# code file of its own, builds its 23 folders in three trees.
expected="$SCRATCH/Learn.Txt"
sed 's/$/\r/' "$SCENARIOS_DIR/fixtures/tutorial.utf8.txt" | iconv -f UTF-8 -t "$(user_charset)" \
    >"$expected" || setup_fail "cannot convert the tutorial to $(user_charset)"
expect_eq "lines of the tutorial" "$(wc -l <"$expected")" 34

# The tutorial has been written, whole, and nothing else is left in the working folder.
expect_tutorial() {
    expect_same_file Learn.Txt "$expected"
    expect_files "$WORK" Learn.Txt
}

# No program for .txt files (a fresh prefix; no VISUAL, EDITOR, editor or desktop on the native
# build): the interpreter says so. Windows would open Notepad.
start_at_menu
press 1
if only_on native "the stand-in's message waits for a key, so that the menu does not wipe it; \
Wine's start complains and returns at once"; then
    wait_for "请按任意键继续. . ."
    press x
fi
expect_tutorial
expect_main_menu
leave
expect_files "$WORK"

# With an editor: it is started on the tutorial, complete and closed, and the menu is back
# without a key once it has returned (native) or been started (Windows).
install_recording_editor
start_at_menu
press 1
expect_editor_opened 1 Learn.Txt "$(stat -c %s "$expected")"
expect_main_menu
expect_tutorial

# The user writes into the tutorial: what the user saved is the user's, so the next "1" leaves
# it, and one row says so and what to do. Moved away as the row says, the tutorial is written
# again.
printf 'my own notes\r\n' >>"$WORK/Learn.Txt"
cp "$WORK/Learn.Txt" "$SCRATCH/edited.txt"
press 1
expect_wrapped_row 1 "本次保存的 $(shown_path Learn.Txt) 未作改动；请将它改名或移走后重试，按任意键返回主面板"
press x
expect_main_menu
expect_same_file Learn.Txt "$SCRATCH/edited.txt"
mkdir -p "$DRIVE/notes"
mv "$WORK/Learn.Txt" "$DRIVE/notes/Learn.Txt"
press 1
expect_editor_opened 2 Learn.Txt "$(stat -c %s "$expected")"
expect_main_menu
expect_tutorial
expect_same_file "$DRIVE/notes/Learn.Txt" "$SCRATCH/edited.txt"

# The 23 example lines as they stand in the tutorial, the user's code file.
mkdir -p "$DRIVE/outlines"
sed -n '11,33p' "$WORK/Learn.Txt" >"$DRIVE/outlines/example.txt"
build_from "$(win_path "$DRIVE/outlines/example.txt")"
expect_build_done
expect_folders "$WORK" \
    "办公软件 Office" \
    "办公软件 Office/文字处理 Writer" \
    "办公软件 Office/文字处理 Writer/v1.0" \
    "办公软件 Office/文字处理 Writer/v2.0" \
    "办公软件 Office/表格 Calc" \
    "办公软件 Office/演示 Slides" \
    "办公软件 Office/演示 Slides/2019版" \
    "办公软件 Office/演示 Slides/2021版" \
    "办公软件 Office/演示 Slides/2023版" \
    "办公软件 Office/演示 Slides/模板 Templates" \
    "办公软件 Office/演示 Slides/插件 Plugins" \
    "办公软件 Office/演示 Slides/字体 Fonts" \
    "办公软件 Office/演示 Slides/帮助 Help" \
    "办公软件 Office/邮件 Mail" \
    "办公软件 Office/邮件 Mail/客户端 Client" \
    "办公软件 Office/邮件 Mail/服务端 Server" \
    "办公软件 Office/词典 Dictionary" \
    "开发工具 DevTools" \
    "开发工具 DevTools/编辑器 Editor" \
    "开发工具 DevTools/编译器 Compiler" \
    "图像软件 Graphics" \
    "图像软件 Graphics/画图 Paint" \
    "图像软件 Graphics/看图 Viewer"
# The working copy of the code file is gone; the user's own stays.
expect_files "$WORK" Learn.Txt
expect_file "$DRIVE/outlines/example.txt"

leave
expect_files "$WORK"
