#!/usr/bin/env bash
# Menu "0": the clean-up deletes the working files by name in the working folder only; the
# farewell screen; Q or q hands the update page to explorer, any other key does not; status 0
# either way.
#
# What explorer is handed: cmd looks for a program in the current folder before the PATH, on
# Windows as in Wine, so an explorer.bat in the working folder takes the place of explorer and
# writes down its arguments. cmd does not come back from a batch file started without "call",
# so the runner's last line ("del Open.bat") does not run after it and Open.bat stays.
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"

WORKING_FILES=(codes.txt Learn.Txt PATH.TXT Fixit.bat new.txt new.bat)

prepare_scenario
HANDED="$SCENARIO_DIR/explorer-handed.txt"
printf '@echo off\r\necho %%*>"%s"\r\n' "$(windows_path "$HANDED")" >"$WORK_DIR/explorer.bat"

for key in Enter q Q; do
    rm -f "$HANDED"
    for name in "${WORKING_FILES[@]}"; do write_cp936 "$name" 'x\r\n'; done
    write_cp936 notes.txt 'mine\r\n'
    write_cp936 Codes.Txt.bak 'mine\r\n'
    write_cp936 Project/codes.txt 'mine\r\n'
    write_cp936 "$SCENARIO_DIR/neighbour/learn.txt" 'mine\r\n'

    start_at_main_menu
    send_keys 0
    expect_farewell_screen
    for name in "${WORKING_FILES[@]}"; do expect_no_file "$name"; done
    send_keys "$key"
    expect_exit_status 0

    if [[ $key == [qQ] ]]; then
        expect_file_cp936 "$HANDED" '"https://tolvandrick.example/update"\r\n'
        rm -f "$WORK_DIR/Open.bat"
    else
        expect_no_file "$HANDED"
        expect_no_file Open.bat
    fi
    expect_file_cp936 notes.txt 'mine\r\n'
    expect_file_cp936 Codes.Txt.bak 'mine\r\n'
    expect_file_cp936 Project/codes.txt 'mine\r\n'
    expect_file_cp936 "$SCENARIO_DIR/neighbour/learn.txt" 'mine\r\n'
    expect_file explorer.bat
done
