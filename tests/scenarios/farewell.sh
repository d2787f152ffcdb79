# shellcheck shell=bash
# Menu "0": the clean-up deletes the working files this run wrote, and nothing else: a user's
# files of the names the clean-up has always used stay byte for byte, and so does a folder of
# such a name with what it holds. The farewell screen; Q or q hands the update page to the
# browser and the program ends on the farewell's rows again with the page's address below them
# (where no browser could open it, the user copies it from there), any other key (one without a
# character too) ends it on the farewell screen; status 0 either way.
install_recording_browser

# The user's own files of working names, in letter cases of their own; a folder of such a name;
# files and folders that only look like them.
mine=(new.txt NEW.BAT path.txt Fixit.BAT Codes.Txt.bak keep.txt 邻居/Codes.Txt 邻居/fixit.bat
    Project/codes.txt "$DRIVE/elsewhere/Learn.Txt" codes.txt/inside.txt)
for name in "${mine[@]}"; do cp936_file "$name" 'mine\r\n'; done
# expect_mine_untouched: the user's files and folders as they were, and nothing beside them.
expect_mine_untouched() {
    expect_files "$WORK" new.txt NEW.BAT path.txt Fixit.BAT Codes.Txt.bak keep.txt
    expect_files codes.txt inside.txt
    local name
    for name in "${mine[@]}"; do expect_cp936_file "$name" 'mine\r\n'; done
}

handed=0
for key in Up Enter q Q; do
    start_at_menu
    # The run's own working file: the tutorial (with no program for .txt files the menu is back
    # at once).
    press 1
    expect_main_menu
    expect_file Learn.Txt
    press 0
    expect_farewell_screen ""
    # The clean-up has run before the farewell shows.
    expect_missing Learn.Txt
    press "$key"
    expect_exit 0
    if [[ "$key" == [qQ] ]]; then
        handed=$((handed + 1))
        expect_browser_calls "$handed" "$UPDATE_PAGE"
        # Written again once the page's command cleared the screen, with the address to copy.
        expect_final_screen "${FAREWELL_ROWS[@]:0:3}" "升级网址：$UPDATE_PAGE"
    else
        expect_final_screen "${FAREWELL_ROWS[@]}"
        settle
        expect_browser_calls "$handed"
    fi
    expect_mine_untouched
done

# A run that wrote nothing runs no clean-up at all.
start_at_menu
press 0
expect_farewell_screen ""
press x
expect_exit 0
expect_mine_untouched

if only_on native "a desktop session is the native build's to miss: without one and without a \
text browser the stand-in shows the address until a key is pressed (Windows always has its shell)"; then
    no_desktop
    start_at_menu
    press 0
    expect_farewell_screen ""
    press Q
    wait_for "$UPDATE_PAGE"
    press x
    # The farewell stays on the user's screen, with the address to copy.
    expect_final_screen "${FAREWELL_ROWS[@]:0:3}" "升级网址：$UPDATE_PAGE"
    settle
    expect_browser_calls "$handed"
fi

# A code file of the user's of one byte, and on a case-sensitive disk the user's learn.txt beside
# the program's Learn.Txt: the farewell deletes only the program's, by the name the disk spells it
# with, and says where the user's code file stays. The same again in the same folder: the
# tutorial's name now leads to the user's file, which the next "1" leaves as it is.
rm -rf "$WORK/codes.txt"
cp936_file Codes.Txt 'R'
install_recording_editor
for round in 1 2; do
    start_at_menu
    press 1
    if [[ "$round" == 2 && "$BACKEND" == native ]]; then
        expect_wrapped_row 1 "已有另一个 $(shown_path learn.txt)，未作改动；请将它改名或移走后重试，按任意键返回主面板"
        press x
    fi
    expect_main_menu
    if [[ "$round" == 1 ]]; then
        expect_file Learn.Txt
        if only_on native "a case-sensitive disk holds two names of one letter case apart"; then
            cp936_file learn.txt 'my notes\r\n'
        fi
    fi
    press 0
    expect_farewell_keeping Codes.Txt
    press x
    expect_exit 0
    expect_cp936_file Codes.Txt 'R'
    if [[ "$BACKEND" == native ]]; then
        expect_cp936_file learn.txt 'my notes\r\n'
        expect_files "$WORK" new.txt NEW.BAT path.txt Fixit.BAT Codes.Txt.bak keep.txt Codes.Txt \
            learn.txt
    else
        expect_files "$WORK" new.txt NEW.BAT path.txt Fixit.BAT Codes.Txt.bak keep.txt Codes.Txt
    fi
done
