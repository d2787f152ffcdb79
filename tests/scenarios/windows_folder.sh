# shellcheck shell=bash
# Started where no user's tree belongs, the program writes nothing and says where to start
# instead: on Windows the Windows folder and every folder below it, where a program lands when
# its own folder could not be taken (under Wine a working folder whose path is longer than
# Windows' limit; an elevated start). The native build runs wherever it is started.

WINDOWS_FOLDER="Windows 文件夹中不能运行，请从您自己的文件夹（如桌面）运行，按任意键退出"

expect_refused_here() {
    wait_for "$WINDOWS_FOLDER" "$START_SECONDS"
    expect_screen "$WINDOWS_FOLDER"
    expect_cursor 1 2
    press x
    expect_exit 1
}

# A working folder of some 310 characters, past Windows' 260.
long="$WORK/$(printf 'folder%03d/' $(seq 1 30))end"
mkdir -p "$long" || setup_fail "cannot make a folder of a long path"

if only_on wine "the Windows folder is Windows' own"; then
    windows="$WINEPREFIX/drive_c/windows"
    for folder in "$windows" "$windows/system32"; do
        before="$(find "$windows" -maxdepth 2 -newer "$WINEPREFIX/system.reg" -type f | sort)"
        start_in "$folder"
        expect_refused_here
        expect_eq "files written in the Windows folder" \
            "$(find "$windows" -maxdepth 2 -newer "$WINEPREFIX/system.reg" -type f | sort)" \
            "$before"
        expect_missing "$folder/Open.bat" "$folder/Learn.Txt"
    done
    start_in "$long"
    expect_refused_here
    expect_missing "$windows/Open.bat"
fi
if only_on native "a POSIX path may be as long as the disk takes"; then
    start_in "$long"
    to_menu
    leave
fi
