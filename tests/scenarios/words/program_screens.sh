# shellcheck shell=bash
# shellcheck disable=SC2034  # the scenarios and the backends read what is set here
# The program's own screens and texts, and the steps through its menus.
# The words are described in ../README.md; lib.sh loads this file.

STARTUP_ROWS=(
    "软件版本：1.0.1.0 二周年特别版"
    "软件更新处："
    "  ①精简软件，携带更小巧；"
    "  ②优化初始，变中文界面；"
    "  ③修复代码地址读取错误；"
    "  ④修复代码创文件夹错误；"
    "  ⑤修复默认代码查找错误；"
    "  ⑥修复Quessel官网网址错误；"
    "  ⑦增强使用后无记录残留；"
    "  ⑧新增绿色卸载软件项目；"
    "请按任意键继续..."
)
MAIN_MENU_ROWS=(
    "欢迎使用Vantoq - Tolvandrick软件"
    "软件将提供以下服务，请选择相对应的数字运作软件："
    "[1]:学习创建"
    "[2]:创建代码"
    "[3]:开始创建"
    "[4]:绿色卸载"
    "[0]:退出软件"
)
FAREWELL_ROWS=(
    "感谢使用该软件！"
    "软件来自：Vantoq系统工具"
    "软件版本：1.0.1.0 二周年特别版"
    "请按[Q]键升级软件，或按任意键退出"
)
LOCATION_MENU_ROWS=("代码文件在：" "[1]默认保存目录  [2]自定义  [0]返回主面板")
PROGRAM_TITLE="Vantoq_Kesrin快速创建文件夹 V1.0.1.0 二周年特别版"
LOCATION_PROMPT="请输入代码所在位置（支持拖动，发生错误概不负责）："
BUILD_DONE="已完成！请按任意键继续"
CODE_FILE_KEPT="代码文件未能保存到目标位置（可能不能写入或磁盘已满），已保留在软件所在目录的 Codes.Txt 中，请按任意键返回主面板"
UPDATE_PAGE="https://tolvandrick.example/update"
CODE_FILE_STAYS="您的代码保留在："

# The start-up screen, whole, with the cursor behind its last row.
expect_startup_screen() {
    wait_for "请按任意键继续..." "$START_SECONDS"
    expect_screen "${STARTUP_ROWS[@]}"
    expect_cursor 18 11
}

expect_main_menu() {
    expect_screen "${MAIN_MENU_ROWS[@]}"
    expect_cursor 49 2
    expect_running
}

# to_menu: from the start-up screen to the main menu.
to_menu() {
    wait_for "请按任意键继续..." "$START_SECONDS"
    press x
    expect_main_menu
}

start_at_menu() {
    start "$@"
    to_menu
}

# write_and_store CHOICE: menu "2" with the editor set up by editor_will_save, "3" once it has
# saved, and CHOICE on the store screen ("2": the default folder, "3": a folder typed next).
write_and_store() {
    press 2
    wait_for "[3]已完成"
    press 3
    wait_for "[3]自定义"
    press "$1"
}

# build_from LOCATION: menu "3", then "2" and the location typed with Enter; the build follows.
build_from() {
    press 3
    wait_for "[1]默认保存目录  [2]自定义  [0]返回主面板"
    press 2
    wait_for "$LOCATION_PROMPT"
    expect_cursor 1 2
    [[ -z "$1" ]] || type_text "$1"
    press Enter
}

# expect_build_done: a build that ran to its end, the completion line alone; a key leads back to
# the main menu.
expect_build_done() {
    wait_for "$BUILD_DONE" "$BUILD_SECONDS"
    expect_screen "$BUILD_DONE"
    press x
    expect_main_menu
}

# expect_farewell_screen [MESSAGE]: the farewell screen, whole, with the message as its first row
# when there is one, and the cursor at column 1 under the prompt.
# shellcheck disable=SC2120  # the scenarios give the message
expect_farewell_screen() {
    wait_for "请按[Q]键升级软件，或按任意键退出"
    if [[ -n "${1:-}" ]]; then
        expect_screen "$1" "${FAREWELL_ROWS[@]}"
        expect_cursor 1 6
    else
        expect_screen "${FAREWELL_ROWS[@]}"
        expect_cursor 1 5
    fi
}

# leave: from the main menu through the farewell screen; the program must end with status 0.
leave() {
    press 0
    expect_farewell_screen ""
    press x
    expect_exit 0
}

# expect_farewell_keeping PATH [MESSAGE]: the farewell screen with the row that says where the
# user's code file PATH stays (as the program names it, in as many rows as it takes), below the
# message when there is one; the cursor at column 1 under the prompt.
expect_farewell_keeping() {
    wait_for "请按[Q]键升级软件，或按任意键退出"
    local -a rows=() kept
    [[ -z "${2:-}" ]] || rows+=("$2")
    mapfile -t kept < <(wrapped_rows "$CODE_FILE_STAYS$(shown_path "$1")")
    rows+=("${kept[@]}" "${FAREWELL_ROWS[@]}")
    expect_screen "${rows[@]}"
    expect_cursor 1 $((${#rows[@]} + 1))
}

# leave_keeping PATH: leave, where the farewell says that the user's code file PATH stays.
leave_keeping() {
    press 0
    expect_farewell_keeping "$1"
    press x
    expect_exit 0
    expect_file "$1"
}
