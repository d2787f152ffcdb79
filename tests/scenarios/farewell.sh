# shellcheck shell=bash
# Menu "0": the clean-up deletes the working files by name, in whatever letter case they were
# left, in the working folder only; the farewell screen; Q or q hands the update page to the
# browser and the program ends on a cleared screen, any other key (one without a character too)
# ends it on the farewell screen; status 0 either way.
install_recording_browser

# Two spellings of the working files, one for each run: a POSIX disk would hold both at once.
spellings=("CODES.TXT Learn.Txt path.txt Fixit.BAT new.txt NEW.BAT"
    "codes.txt Learn.Txt PATH.TXT Fixit.bat new.txt new.bat")
# Beside them, files and folders that only look like them.
mine=(Codes.Txt.bak keep.txt 邻居/Codes.Txt 邻居/fixit.bat Project/codes.txt
    "$DRIVE/elsewhere/Learn.Txt")

handed=0
run=0
for key in Up Enter q Q; do
    read -r -a working <<<"${spellings[run % 2]}"
    run=$((run + 1))
    for name in "${working[@]}"; do cp936_file "$name" 'x\r\n'; done
    for name in "${mine[@]}"; do cp936_file "$name" 'mine\r\n'; done

    start_at_menu
    press 0
    expect_farewell_screen ""
    # The clean-up has run before the farewell shows.
    expect_files "$WORK" Codes.Txt.bak keep.txt
    press "$key"
    expect_exit 0
    if [[ "$key" == [qQ] ]]; then
        handed=$((handed + 1))
        expect_browser_calls "$handed" "$UPDATE_PAGE"
        expect_final_screen
    else
        expect_final_screen "${FAREWELL_ROWS[@]}"
        settle
        expect_browser_calls "$handed"
    fi
    expect_files "$WORK" Codes.Txt.bak keep.txt
    for name in "${mine[@]}"; do expect_cp936_file "$name" 'mine\r\n'; done
    expect_files 邻居 Codes.Txt fixit.bat
done

if only_on native "a desktop session is the native build's to miss: without one and without a \
text browser the stand-in shows the address until a key is pressed (Windows always has its shell)"; then
    no_desktop
    start_at_menu
    press 0
    expect_farewell_screen ""
    press Q
    wait_for "$UPDATE_PAGE"
    press x
    expect_final_screen
    settle
    expect_browser_calls "$handed"
fi
