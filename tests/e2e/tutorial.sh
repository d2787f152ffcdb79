#!/usr/bin/env bash
# Menu "1": the tutorial file written and opened, written anew the second time; its example
# copied into a code file builds the three trees it shows.
. "${BASH_SOURCE[0]%/*}/lib.sh" || exit 1
e2e_init "$1"
e2e_fake_programs

# The file as the user's Windows editor reads it: CP936, CR LF after every line, no BOM.
tutorial=(
    "规则："
    "    ①在代码头输入总文件夹名称"
    "    ②每创建一个文件夹就另起一行"
    "    ③若上一文件夹有子文件夹，在该行起始处键入[制表Tab]符后输入子文件夹名"
    "    ④若第二层目录下也有子文件夹，在下一行起始处键入2个[制表Tab]符后输入此子文件夹名"
    "    ⑤以此类推，本软件理论上支持上千层的巨型文件夹创建"
    "    ⑥若某一层目录下含有多个子文件夹，请在一个子文件夹创建完成后根据③④创建另一个子文件夹"
    "    ⑦本软件理论上支持多个总文件夹的快速创建"
    "    ⑧支持多国语言"
    "示例："
    "办公软件 Office"
    $'\t'"文字处理 Writer"
    $'\t\t'"v1.0"
    $'\t\t'"v2.0"
    $'\t'"表格 Calc"
    $'\t'"演示 Slides"
    $'\t\t'"2019版"
    $'\t\t'"2021版"
    $'\t\t'"2023版"
    $'\t\t'"模板 Templates"
    $'\t\t'"插件 Plugins"
    $'\t\t'"字体 Fonts"
    $'\t\t'"帮助 Help"
    $'\t'"邮件 Mail"
    $'\t\t'"客户端 Client"
    $'\t\t'"服务端 Server"
    $'\t'"词典 Dictionary"
    "开发工具 DevTools"
    $'\t'"编辑器 Editor"
    $'\t'"编译器 Compiler"
    "图像软件 Graphics"
    $'\t'"画图 Paint"
    $'\t'"看图 Viewer"
    "（您可以复制示例运行软件查看效果）"
)
e2e_code_file "$E2E_ROOT/expected/Learn.Txt" "${tutorial[@]}"
expected=$E2E_ROOT/expected/Learn.Txt
e2e_expect_eq "lines of the expected file" "$(wc -l <"$expected")" 34

expect_tutorial() {
    e2e_expect_files "$E2E_WORK" Learn.Txt
    cmp -s "$E2E_WORK/Learn.Txt" "$expected" ||
        e2e_fail "Learn.Txt differs from the expected file: $(cmp "$E2E_WORK/Learn.Txt" "$expected")"
}

# The editor gets the tutorial file, whatever letter case it names it in.
expect_editor_call() {
    local call argument size
    call=$(e2e_log editor.log | sed -n "${1}p")
    argument=${call%%$'\t'*}
    size=${call##*$'\t'}
    (cd "$E2E_WORK" && [ "$argument" -ef Learn.Txt ]) ||
        e2e_fail "editor call $1 names '$argument', not the tutorial file"
    e2e_expect_eq "size of the tutorial when the editor opened it" "$size" "$(wc -c <"$expected")"
}

e2e_start
e2e_to_menu

# Back at the menu without a key: the editor has returned and nothing more is typed.
e2e_type "1"
e2e_wait_log editor.log 1
e2e_wait_for "[0]:退出软件"
e2e_expect_cursor 49,2
expect_tutorial
expect_editor_call 1

# A second "1" overwrites what the user saved into the tutorial.
printf 'my own notes\r\n' >>"$E2E_WORK/Learn.Txt"
e2e_type "1"
e2e_wait_log editor.log 2
e2e_wait_for "[0]:退出软件"
expect_tutorial
expect_editor_call 2

# The example, copied out of the tutorial, builds 23 folders in three trees.
# Absolute POSIX paths name places on the drive, the drive root standing for "/".
sed -n 11,33p "$E2E_WORK/Learn.Txt" >"$E2E_DRIVE/example.txt"
e2e_type "3"
e2e_wait_for "代码文件在："
e2e_type "2"
e2e_wait_for "请输入代码所在位置"
e2e_type "/example.txt"
e2e_press Enter
e2e_wait_for "已完成！请按任意键继续"
e2e_expect_folders "$E2E_WORK" \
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
e2e_expect_files "$E2E_WORK" Learn.Txt
e2e_type "x"
e2e_wait_for "[0]:退出软件"

e2e_leave
e2e_expect_files "$E2E_WORK"
e2e_pass "tutorial file"
