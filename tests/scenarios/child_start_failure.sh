# shellcheck shell=bash
# When a batch file cannot be started, the program goes on as if the command had run: nothing is
# reported, the screen is cleared, and Open.bat stays in the working folder; the next start takes
# that Open.bat for the program's own. The native build brings its own interpreter: when that is
# missing or cannot be run, the program says so on one row at start-up, ends with status 1 and
# writes nothing.
built="$PROGRAM"
interpreter_missing

if only_on wine "Windows always has its command interpreter; the native build checks for its \
own stand-in at start-up instead (below)"; then
    start
    expect_startup_screen
    # The last start-up command's batch file, written afresh over the earlier two, is left behind.
    expect_cp936_file Open.bat "@echo off\r\ntitle $PROGRAM_TITLE\r\ndel Open.bat\r\n"
    [[ "$(title)" != "$PROGRAM_TITLE" ]] || fail "the title command ran although no batch file could start"
    press x
    expect_main_menu
    leave
    start_at_menu
    leave
    expect_cp936_file Open.bat "@echo off\r\ntitle $PROGRAM_TITLE\r\ndel Open.bat\r\n"
fi

if only_on native "the stand-in interpreter is the native build's own"; then
    interpreter="$(dirname "$PROGRAM")/tolvandrick-cmd"
    # Both places it is looked for: where an installation puts it, then beside the program.
    installed="$(dirname "$(dirname "$PROGRAM")")/libexec/tolvandrick/tolvandrick-cmd"
    # Missing, then there but not to be run.
    for how in missing "not executable"; do
        if [[ "$how" != missing ]]; then
            cp "$(dirname "$built")/tolvandrick-cmd" "$interpreter" ||
                setup_fail "cannot copy the stand-in"
            chmod 644 "$interpreter"
        fi
        start
        expect_exit 1
        # One line, wrapped at the pane's edge, and nothing else.
        expect_wrapped_text 1 \
            "tolvandrick: 命令解释器缺失或无法运行（查找过 $installed 和 $interpreter）；请重新安装本软件"
        expect_terminal_restored
        expect_files "$WORK"
    done
fi
