# shellcheck shell=bash
# When a batch file cannot be started, the program goes on as if the command had run: nothing is
# reported, the screen is cleared, and Open.bat stays in the working folder.
interpreter_missing
start
expect_startup_screen
# The last start-up command's batch file, written afresh over the earlier two, is left behind.
expect_cp936_file Open.bat "@echo off\r\ntitle $PROGRAM_TITLE\r\ndel Open.bat\r\n"
[[ "$(title)" != "$PROGRAM_TITLE" ]] || fail "the title command ran although no batch file could start"
press x
expect_main_menu
leave
