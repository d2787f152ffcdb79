# shellcheck shell=bash
# The listing check of a build interrupted every way a run is (see interrupt_build.sh), while the
# interpreter lists the working folder into Path.Txt, or copies in the data directory's listing
# (spelled path.txt there): where the program hears of it, the listing, the working copy and the
# runner's batch file go with it, each by the name the disk spells it with; after a kill the next
# start knows them by the record of the program's own files. The same build then works in the
# same folder, and the user's files are byte for byte what they were.
code_file "$DRIVE/outlines/tree.txt" "根" $'\t'"子"
cp936_file notes.txt '我的笔记\r\n'
# Many entries, so that the listing takes a while.
photos=()
for ((n = 0; n < 300; n++)); do photos+=("$WORK/照片$n.jpg"); done
printf '%s\0' "${photos[@]}" | xargs -0 touch
user_files "$DRIVE/outlines/tree.txt" notes.txt "${photos[@]}"

for way in "${INTERRUPTIONS[@]}"; do
    start_at_menu
    # Once the listing is written, while the program reads it; the interpreter while it lists.
    if [[ "$way" == kill_child ]]; then
        interrupt_at "Dir >Path.Txt" "$way" "$(by_build native 1 wine 30)"
    else
        interrupt_when_written Path.Txt "" "$way" 0
    fi
    build_from '..\outlines\tree.txt'
    expect_interrupted "$way"
    if [[ "$way" == kill_child ]]; then
        # No listing at all: it cannot be read, and the program ends with the report. A listing
        # cut short names no working copy: the farewell says the code file is not found. Or the
        # listing was whole by then, and the build ran.
        wait_for_any "$BUILD_DONE" "无法找到 tree.txt 记录文件！" "Runtime error 2"
        if [[ "$SHOWN" == "Runtime error 2" ]]; then
            after_report
            expect_exit 2
        else
            [[ "$SHOWN" != "$BUILD_DONE" ]] || { press x && expect_main_menu && press 0; }
            wait_for "请按[Q]键升级软件，或按任意键退出"
            press x
            expect_exit 0
        fi
    elif cleans_up "$way"; then
        expect_only_user_files
    fi
    expect_user_files
    start_at_menu
    build_from '..\outlines\tree.txt'
    expect_build_done
    leave
    expect_only_user_files
    expect_folders "$WORK" 根 根/子
done

# The data directory's listing, spelled path.txt there, copied in when the interruption lands.
code_file "$DATA_DIR/Codes.Txt" "存" $'\t'"子"
user_files "$DATA_DIR/Codes.Txt"
for way in ctrl_c kill; do
    start_at_menu
    interrupt_when_written path.txt "" "$way" 0
    press 3
    wait_for "[1]默认保存目录"
    press 1
    expect_interrupted "$way"
    if cleans_up "$way"; then expect_only_user_files; fi
    expect_user_files
    start_at_menu
    press 3
    wait_for "[1]默认保存目录"
    press 1
    expect_build_done
    leave
    expect_only_user_files
    expect_folders "$WORK" 根 根/子 存 存/子
done
