# shellcheck shell=bash
# A build interrupted every way a run is (the interrupt key, the terminal or window closed,
# SIGTERM, kill -9 of the program and of the interpreter running an md): where the program hears
# of it, the working copy and the runner's batch file go with it; after a kill the next start
# knows them by the record of its own files. Either way the same build in the same folder works
# next, and the user's files are byte for byte what they were. Killed outright at each step of a
# build (the copy, the listing, an md, the deletion of the working copy), the same build works
# next also once the user has mended the outline: the working copy left no longer holds its bytes.

lines="$(by_build native 1000 wine 15)"
mkdir -p "$DRIVE/outlines"
for ((n = 1; n <= lines; n++)); do printf '目录%04d\r\n\t子\r\n' "$n"; done |
    iconv -f UTF-8 -t CP936 >"$DRIVE/outlines/big.txt" || setup_fail "cannot write the outline"
cp936_file notes.txt '我的笔记\r\n'
head -c 5000 /dev/urandom >"$(in_work photo.bin)"
user_files "$DRIVE/outlines/big.txt" notes.txt photo.bin

for way in "${INTERRUPTIONS[@]}"; do
    start_at_menu
    interrupt_at "md " "$way" "$(by_build native 20 wine 200)"
    build_from '..\outlines\big.txt'
    expect_interrupted "$way"
    if [[ "$way" == kill_child ]]; then
        # The program goes on with the next line; the folder of the one whose md was killed may
        # be missing.
        wait_for "$BUILD_DONE" "$BUILD_SECONDS"
        press x
        expect_main_menu
        leave
    elif cleans_up "$way"; then
        expect_only_user_files
    fi
    expect_user_files
    start_at_menu
    build_from '..\outlines\big.txt'
    expect_build_done
    leave
    expect_only_user_files
    expect_dir "目录$(printf '%04d' "$lines")/子"
done

# A file of the user's built where it lies, named by its bare name, is no working copy, also
# where a working copy of that name came and went earlier in the same run: the interruption
# leaves it.
code_file "$DRIVE/outlines/mine.txt" Mine
start_at_menu
build_from '..\outlines\mine.txt'
expect_build_done
cp "$DRIVE/outlines/big.txt" "$WORK/mine.txt" || setup_fail "cannot copy the outline"
user_files mine.txt
interrupt_at "md " ctrl_c "$(by_build native 20 wine 200)"
build_from mine.txt
expect_interrupted ctrl_c
expect_only_user_files

# Killed outright at each step, then the outline mended (a line more), as a user does after an
# interruption: the same build makes the mended tree.
rm -f "$WORK/mine.txt"
code_file "$DRIVE/outlines/tree.txt" "根" $'\t'"子"
user_files_now "$DRIVE/outlines/tree.txt" notes.txt photo.bin
mended=0
for step in "copy " "Dir >Path.Txt" "md " "del "; do
    start_at_menu
    interrupt_at "$step" kill "$(by_build native 1 wine 30)"
    build_from '..\outlines\tree.txt'
    expect_interrupted kill
    expect_user_files
    mended=$((mended + 1))
    printf '\t新%d\r\n' "$mended" | iconv -f UTF-8 -t CP936 >>"$DRIVE/outlines/tree.txt"
    user_files_now "$DRIVE/outlines/tree.txt" notes.txt photo.bin
    start_at_menu
    build_from '..\outlines\tree.txt'
    expect_build_done
    leave
    expect_only_user_files
    expect_dir "根/新$mended"
done
