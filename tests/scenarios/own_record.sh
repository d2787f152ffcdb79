# shellcheck shell=bash
# The record of the program's own files, in the data directory: what a build killed outright left
# (the working copy, the listing) is known by it, also once the working folder was renamed, once
# the drive has another letter (Wine), and while another copy of the program builds in another
# folder with the same record; a tutorial written under another charset is known too. Where the
# record cannot be had (its folder's place taken by a file of the user's) or was cut, what is left
# is the user's as far as the program can tell: the row says what to do, and once the user has
# done it the same build works. Each part ends with the same action again in the same folder, and
# the user's files byte for byte as they were.
code_file "$DRIVE/outlines/tree.txt" "根" $'\t'"子"
cp "$DRIVE/outlines/tree.txt" "$SCRATCH/tree.txt"
cp936_file notes.txt '我的笔记\r\n'

# expect_only_mine: the working folder holds the user's notes and nothing of the program's; the
# user's files are as they were.
expect_only_mine() {
    expect_files "$WORK" notes.txt
    expect_cp936_file notes.txt '我的笔记\r\n'
    expect_same_file "$DRIVE/outlines/tree.txt" "$SCRATCH/tree.txt"
}

# kill_build: a build killed outright as its listing is made: what it was making stays.
kill_build() {
    start_at_menu
    interrupt_at "Dir >Path.Txt" kill "$(by_build native 1 wine 30)"
    build_from '..\outlines\tree.txt'
    expect_interrupted kill
    expect_cp936_file notes.txt '我的笔记\r\n'
}

# refused_build NAME: the same build, which a file NAME of the user's stops: the listing before the
# location is asked for, a file under the location's bare name once it is typed.
refused_build() {
    press 3
    wait_for "[1]默认保存目录  [2]自定义  [0]返回主面板"
    press 2
    if [[ "$1" != Path.Txt ]]; then
        wait_for "$LOCATION_PROMPT"
        type_text '..\outlines\tree.txt'
        press Enter
    fi
    wait_for "已有另一个"
}

# build_again: the same build, to its end; only the user's files and the tree are left.
build_again() {
    start_at_menu
    build_from '..\outlines\tree.txt'
    expect_build_done
    leave
    expect_only_mine
    expect_folders "$WORK" 根 根/子
    rm -rf "$WORK/根"
}

kill_build
build_again

# The working folder renamed, or moved, after the kill: the record knows it by its identity.
kill_build
mv "$WORK" "$DRIVE/renamed"
WORK="$DRIVE/renamed"
build_again
mv "$WORK" "$DRIVE/work"
WORK="$DRIVE/work"

if only_on wine "a drive letter is Windows'"; then
    # The drive under another letter, as a USB stick in another port; Wine takes a new mapping
    # once its server has ended.
    kill_build
    wine_env wineserver -w
    mv "$WINEPREFIX/dosdevices/${DRIVE_LETTER,,}:" "$WINEPREFIX/dosdevices/e:"
    saved_letter="$DRIVE_LETTER"
    DRIVE_LETTER=E
    build_again
    wine_env wineserver -w
    mv "$WINEPREFIX/dosdevices/e:" "$WINEPREFIX/dosdevices/${saved_letter,,}:"
    DRIVE_LETTER="$saved_letter"
fi

# Another copy of the program builds in another folder meanwhile, with the same record: what the
# killed build left here stays known.
kill_build
mkdir -p "$DRIVE/other"
code_file "$DRIVE/outlines/other.txt" "别处"
instance second
start_in "$DRIVE/other"
to_menu
build_from '..\outlines\other.txt'
expect_build_done
leave
expect_folders "$DRIVE/other" 别处
expect_files "$DRIVE/other"
instance first
build_again

if only_on native "the charset of the user's files follows the locale on the native build; the Windows build writes CP936 always"; then
    # A tutorial written under a GB locale, left by a kill, met under UTF-8; and the tutorial as
    # the Windows build writes it (CP936), which no record names.
    install_recording_editor
    for way in recorded windows; do
        if [[ "$way" == recorded ]]; then
            use_locale zh_CN.GBK
            start_at_menu
            interrupt_at "start learn.txt" kill
            press 1
            expect_interrupted kill
            use_locale zh_CN.UTF-8
        else
            sed 's/$/\r/' "$SCENARIOS_DIR/fixtures/tutorial.utf8.txt" | iconv -f UTF-8 -t CP936 \
                >"$WORK/Learn.Txt" || setup_fail "cannot write the tutorial in CP936"
        fi
        expect_file Learn.Txt
        start_at_menu
        press 1
        expect_main_menu
        expect_eq "the tutorial, written anew in UTF-8" "$(head -c 9 "$WORK/Learn.Txt")" "规则："
        leave
        expect_only_mine
    done
fi

# The record's folder cannot be made: a file of the user's has its place. The program runs; what
# a kill leaves is the user's as far as the program can tell, and each row says what to do.
rm -rf "$PROFILE/Application Data"
cp936_file "$PROFILE/Application Data" 'the user'"'"'s\r\n'
kill_build
if [[ -s "$WORK/Open.bat" ]]; then
    # Killed before its interpreter started: the runner's batch file, with no record of it. (One
    # the kill left empty, as the next command was being written, is the program's by what it
    # holds.)
    start
    wait_for "已有另一个" "$START_SECONDS"
    expect_wrapped_row 1 "已有另一个 $(shown_path Open.bat)，请将它改名或移走，或在其他文件夹中运行本软件，按任意键退出"
    press x
    expect_exit 1
    rm "$WORK/Open.bat"
fi
start_at_menu
left=()
for name in Path.Txt tree.txt; do [[ ! -e "$WORK/$name" ]] || left+=("$name"); done
for name in "${left[@]}"; do
    refused_build "$name"
    expect_wrapped_row 1 "已有另一个 $(shown_path "$name")，未作改动；请将它改名或移走后重试，按任意键返回主面板"
    press x
    expect_main_menu
    rm "$WORK/$name"  # moved away, as the row says
done
leave
build_again
expect_cp936_file "$PROFILE/Application Data" 'the user'"'"'s\r\n'
rm "$PROFILE/Application Data"

# The record cut short in its last entry's line (a power loss on a disk that kept no promise):
# that entry is gone, the others stay. The last is the listing's, or, where the kill landed only
# once the listing was read and deleted, the working copy's.
kill_build
record="$DATA_DIR/WorkingFiles.record"
[[ -f "$record" ]] || fail "no record in $DATA_DIR"
case "$(tail -n 1 "$record" | cut -c1)" in
    L) cut_name=Path.Txt ;;
    W) cut_name=tree.txt ;;
    *) cut_name="" ;;
esac
head -c "$(($(stat -c %s "$record") - 20))" "$record" >"$SCRATCH/cut" && cp "$SCRATCH/cut" "$record"
start_at_menu
leave
if [[ -n "$cut_name" && -e "$WORK/$cut_name" ]]; then
    # The file of the entry cut is the user's now, as the row says.
    start_at_menu
    refused_build "$cut_name"
    expect_wrapped_row 1 "已有另一个 $(shown_path "$cut_name")，未作改动；请将它改名或移走后重试，按任意键返回主面板"
    press x
    expect_main_menu
    leave
    rm "$WORK/$cut_name"
fi
build_again
