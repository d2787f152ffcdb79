# shellcheck shell=bash
scenario_only native "POSIX job control: a Windows console program is never stopped by its console"
# The suspend key (Ctrl-Z) or SIGTSTP stops the program at a menu, in a line input and during a
# build: first the terminal is given back (the user's settings, the user's screen), then the
# program stops and the shell has the terminal. Continued ("fg"), it takes the terminal again,
# draws its screen afresh and acts on the next key at once. A window change redraws it too.
shown_before_start "the user's own line" "the user's title"

# expect_given_back: stopped, and the user has the terminal as it was.
expect_given_back() {
    expect_stopped
    expect_user_settings
    expect_user_screen
    expect_screen "the user's own line"
}

# At the menu, by the suspend key; the menu comes back whole, and a key acts.
start_at_menu
press C-z
expect_given_back
resume_program
expect_main_menu
press 3
expect_rows 1 "${LOCATION_MENU_ROWS[@]}"
press 0
expect_main_menu

# A window change, or a stray write on the terminal: drawn afresh.
damage_screen
signal_program WINCH
expect_main_menu

# Stopped without a word (SIGSTOP, which no program can meet), the terminal marred meanwhile:
# continued, the program takes the terminal again and draws its screen afresh.
signal_program STOP
expect_stopped
damage_screen
resume_program
expect_main_menu

# In a line input, by SIGTSTP sent: the typed text comes back with the cursor behind it.
code_file "$DRIVE/outlines/tree.txt" "Root" $'\tA'
press 3
wait_for "${LOCATION_MENU_ROWS[1]}"
press 2
wait_for "$LOCATION_PROMPT"
type_text "C:\\outl"
wait_for "C:\\outl"
signal_program TSTP
expect_given_back
resume_program
expect_screen "$LOCATION_PROMPT" "C:\\outl"
expect_cursor 8 2
type_text "ines\\tree.txt"
press Enter
expect_build_done
expect_folders "$WORK" Root Root/A

# During a build, by the suspend key, which stops the stand-in too: nothing more is made while
# the program is stopped, and the build goes on to its end once it is continued.
lines=("Big")
for i in $(seq 1 4000); do lines+=($'\t'"f$i"); done
code_file "$DRIVE/outlines/big.txt" "${lines[@]}"
build_from "$(win_path "$DRIVE/outlines/big.txt")"
eventually "$WAIT_SECONDS" test -d "$WORK/Big/f20" || fail "the build did not begin"
press C-z
expect_given_back
made="$(find "$WORK/Big" -mindepth 1 -maxdepth 1 | wc -l)"
((made < 4000)) || fail "the build ended before it could be stopped"
settle
expect_eq "folders made while stopped" "$(find "$WORK/Big" -mindepth 1 -maxdepth 1 | wc -l)" "$made"
resume_program
expect_build_done
expect_eq "folders made" "$(find "$WORK/Big" -mindepth 1 -maxdepth 1 | wc -l)" 4000

leave
expect_title "the user's title"
expect_terminal_restored
