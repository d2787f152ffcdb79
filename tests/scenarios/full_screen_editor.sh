# shellcheck shell=bash
scenario_only native "a terminal's alternate screen, which a full-screen editor leaves when it ends; a Windows console has one screen"
# An editor such as vi or nano runs on the terminal's alternate screen and leaves it when it
# ends, for the user's own screen: the program's screen is back before anything more is written
# there, so the interpreter's "找不到批处理文件。" after the batch file that deleted itself (and
# whatever else it says) never lands on the user's screen. After the farewell the pane's history
# holds the user's own text, then the program's last screen, and nothing else.
shown_before_start "the user's own line" "the user's title"
mkdir -p "$ROOT/bin"
cat >"$ROOT/bin/full-screen" <<STUB
#!/bin/sh
PATH=/usr/bin:/bin
echo "full-screen \$*" >>'$ROOT/programs.log'
printf '\033[?1049h\033[H\033[2JEDITING %s\r\n' "\$1"
read -r line
printf '\033[2J\033[?1049l'
STUB
chmod +x "$ROOT/bin/full-screen"
export VISUAL=full-screen

# history_is ROW...: the pane's history and screen, blank rows dropped, are these rows.
history_is() { [[ "$(scrollback 200 | sed '/^$/d')" == "$(printf '%s\n' "$@")" ]]; }
expect_history() {
    eventually "$WAIT_SECONDS" history_is "$@" ||
        fail "the pane's history differs: $(scrollback 200 | sed '/^$/d' | numbered)"
}

start_at_menu
press 1
wait_for "EDITING Learn.Txt"
press Enter
expect_main_menu
expect_eq "the programs called" "$(program_calls)" "full-screen Learn.Txt"
# The program's screen still: the user's own screen shows nothing of what the stand-in said.
expect_eq "the terminal's screen" "$(terminal_modes | cut -d' ' -f1)" alternate=1

# Menu 2 opens the editor once more, on the code file.
press 2
wait_for "EDITING Codes.Txt"
press Enter
wait_for "[3]已完成"
press 3
wait_for "[3]自定义"
press 1
wait_for "$BUILD_DONE"
press x
expect_main_menu
leave
expect_final_screen "the user's own line" "${FAREWELL_ROWS[@]}"
expect_history "the user's own line" "${FAREWELL_ROWS[@]}"
expect_user_screen
expect_title "the user's title"
