# shellcheck shell=bash
scenario_only native "GNU screen, a terminal of POSIX systems"
# GNU screen as it comes has no alternate screen, and keeps in its history what a clear of the
# whole window wipes. The program sees that the terminal has none: the user's text goes up into
# the history once, before the first screen; the program's clears leave nothing there; and the
# farewell stays in the window where it was, once, without the program's colours. The history
# then holds the user's text, and the window the farewell and what the shell writes next.
shown_before_start "the user's own line" ""
install_recording_editor
under_gnu_screen
start
expect_startup_screen
to_menu
press 1
expect_main_menu
leave_under_screen() {
    press 0
    expect_farewell_screen ""
    press x
    expect_eq "the program's status" "$(screen_status)" 0
}
leave_under_screen
expect_screen "${FAREWELL_ROWS[@]}"
expect_cursor 1 5
mapfile -t kept < <(screen_history)
expect_eq "rows in GNU screen's history and window" "${#kept[@]}" 5
expect_eq "the history's first row" "${kept[0]}" "the user's own line"
[[ "${kept[2]}" == *Vantoq* && "${kept[3]}" == *1.0.1.0* && "${kept[4]}" == *"[Q]"* ]] ||
    fail "the farewell does not follow the user's text: $(printf '%s\n' "${kept[@]}" | numbered)"
coloured="$(tmux_cmd capture-pane -p -e -t "=$INSTANCE:" | grep -c $'\e\\[[0-9;]*[1-9][0-9;]*m')"
expect_eq "rows with colours" "$coloured" 0
