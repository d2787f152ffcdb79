# shellcheck shell=bash
scenario_only native "bracketed paste is the POSIX terminal's: the Windows console hands a paste on as typed keys"
# Text pasted in a terminal that marks pastes: at the location prompt the first line of a paste
# of several lines is taken and nothing else, and Enter is still the user's to press; at the
# main menu, the start-up screen and a "press any key" screen a paste is no key at all. The
# lines of the paste that would answer the menus ("2", "1": the code file opened and emptied;
# "4", "1": the stored records removed) reach nothing, and the stored code file stays as it was.
install_recording_editor
code_file "$DATA_DIR/Codes.Txt" "已保存" $'\t'"Stored"
code_file "$DRIVE/outlines/tree.txt" "Pasted" $'\t'"First line"
code_file "$DRIVE/outlines/second.txt" "Second"
stored="$SCRATCH/Codes.Txt"
cp "$DATA_DIR/Codes.Txt" "$stored"
menu_answers=$'2\n1\n4\n1\n0\n'

start
wait_for "请按任意键继续..." "$START_SECONDS"
paste_text "$menu_answers"
settle
expect_startup_screen
press x
expect_main_menu

before="$(folder_state)"
paste_text "$menu_answers"
settle
expect_main_menu
expect_eq "working folder after a paste at the menu" "$(folder_state)" "$before"

# The first line of the paste, then the paste's other lines: a location and the menu answers.
press 3
wait_for "[1]默认保存目录  [2]自定义  [0]返回主面板"
press 2
wait_for "$LOCATION_PROMPT"
paste_text $'\\outlines\\tree.txt\n'"\\outlines\\second.txt"$'\n'"$menu_answers"
expect_rows 1 "$LOCATION_PROMPT" '\outlines\tree.txt'
expect_cursor 19 2
settle
expect_rows 1 "$LOCATION_PROMPT" '\outlines\tree.txt'
# Typing goes on after a paste, and a paste of one line without a line end is taken whole.
press BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace
paste_text $'tree.txt'
expect_rows 1 "$LOCATION_PROMPT" '\outlines\tree.txt'
press Enter
wait_for "$BUILD_DONE" "$BUILD_SECONDS"
paste_text "$menu_answers"
settle
expect_screen "$BUILD_DONE"
press x
expect_main_menu
expect_folders "$WORK" "Pasted" "Pasted/First line"
expect_eq "calls of the editor" "$(editor_calls | wc -l)" 0
expect_same_file "$DATA_DIR/Codes.Txt" "$stored"

# A paste at the menu that leads to the farewell: nothing of it is taken there either.
paste_text $'0\nq\n'
settle
expect_main_menu
leave
expect_terminal_restored
expect_same_file "$DATA_DIR/Codes.Txt" "$stored"
expect_data_files Codes.Txt
