# shellcheck shell=bash
scenario_locales zh_CN.UTF-8 en_US.UTF-8 ja_JP.UTF-8
# The command interpreter reads the lines of the program's batch files in the code page that the
# start-up's "chcp 936" set: the folders of an outline get the names written in it, and the window
# the title. Wine's cmd.exe reads them in the OEM code page of its locale whatever chcp says, so
# under a locale whose OEM code page is not 936 (en_US: 437, ja_JP: 932) the same CP936 bytes make
# other names. The code file's own name is ASCII here, so that its copy is not touched by it.

# Names whose CP936 bytes are characters in code pages 437 and 932 too (half-width katakana in
# 932), so that what Wine's cmd.exe makes of them is one definite name.
code_file "$DRIVE/outlines/tree.txt" "中文" $'\t目录'
reads_as="$(as_interpreter_reads 中文)"
child_reads_as="$(as_interpreter_reads 目录)"
why="Wine's cmd.exe reads batch lines in the OEM code page $(interpreter_code_page) of its \
locale, not in the 936 that the start-up's chcp set"

title_as_written() { expect_title "$PROGRAM_TITLE"; }
# Not every byte pair of the title is a character in 932 (Wine shows those as "・"): the words
# around the Chinese stay, the Chinese does not.
title_as_read() {
    local shown
    shown="$(title)"
    [[ "$shown" == "Vantoq_Kesrin"*" V1.0.1.0 "* && "$shown" != "$PROGRAM_TITLE" ]] ||
        fail "the window title is \"$shown\", expected the Chinese read in another code page"
}
folders_as_written() { expect_folders "$WORK" 中文 中文/目录; }
folders_as_read() { expect_folders "$WORK" "$reads_as" "$reads_as/$child_reads_as"; }

start
expect_startup_screen
if [[ "$(interpreter_code_page)" == 936 ]]; then
    title_as_written
else
    wine_differs "$why" title_as_written title_as_read
fi
press x
expect_main_menu
build_from "..\\outlines\\tree.txt"
# The program asks the disk for the folders by the names it wrote: where the interpreter made
# them under other names, the build names them as not made.
done_alone() {
    wait_for "$BUILD_DONE" "$BUILD_SECONDS"
    expect_screen "$BUILD_DONE"
}
done_naming_the_folders() {
    wait_for "$BUILD_DONE" "$BUILD_SECONDS"
    expect_screen "有 2 个文件夹未能创建：" "  第 1 行（原因不明）：中文" \
        "  第 2 行（上级文件夹未创建）：目录" "$BUILD_DONE"
}
if [[ "$(interpreter_code_page)" == 936 ]]; then
    done_alone
else
    wine_differs "$why" done_alone done_naming_the_folders
fi
press x
expect_main_menu
if [[ "$(interpreter_code_page)" == 936 ]]; then
    folders_as_written
else
    note "\"中文\" and \"目录\" are read as \"$reads_as\" and \"$child_reads_as\""
    wine_differs "$why" folders_as_written folders_as_read
fi
expect_missing tree.txt
leave
