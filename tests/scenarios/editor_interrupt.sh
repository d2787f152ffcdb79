# shellcheck shell=bash
# The interrupt key while the user writes the code file in an editor. On the native build the
# editor runs on the terminal while the program waits for it, and the key is the editor's, as
# the shell and system(3) leave it: ed takes it and goes on, and so does the program once it
# ends; an editor that the key ends ends the program as the key would have, the terminal given
# back and nothing left running. On Windows the editor (Notepad) is a window of its own that
# start does not wait for: the key ends the program at its question, and the editor, the
# program whose file it is, saves it all the same. Either way what the user wrote is kept, and
# the same action again in the same folder opens it as it is.

# expect_kept_after_menu_2: menu 2 once more opens the code file as the user left it, "3" and
# "1" keep it here, and the farewell says where it stays; it is the same, byte for byte.
expect_kept_after_menu_2() {
    start_at_menu
    press 2
    "$@"
    wait_for "[3]已完成"
    press 3
    wait_for "[3]自定义"
    press 1
    wait_for "$BUILD_DONE"
    press x
    expect_main_menu
    leave_keeping Codes.Txt
    expect_user_files
}

if only_on native "an editor on the terminal that the program waits for; a Windows editor is a window of its own"; then
    mkdir -p "$ROOT/bin"
    printf '#!/bin/sh\nexec /usr/bin/ed -p "ED>" "$@"\n' >"$ROOT/bin/ed"
    chmod +x "$ROOT/bin/ed"
    export EDITOR=ed
    start_at_menu
    press 2
    wait_for "ED>"
    type_text a
    press Enter
    type_text "第一行 one"
    press Enter
    press C-c
    wait_for "?"
    expect_running
    type_text a
    press Enter
    type_text "第二行 two"
    press Enter
    for command in . w q; do
        type_text "$command"
        press Enter
    done
    wait_for "[3]已完成"
    press 3
    wait_for "[3]自定义"
    press 1
    wait_for "$BUILD_DONE"
    press x
    expect_main_menu
    leave_keeping Codes.Txt
    expect_eq "the code file ed wrote" "$(cat "$WORK/Codes.Txt")" $'第一行 one\n第二行 two'
    user_files Codes.Txt
    # The same again: ed opens the file as it is, and quits.
    quit_ed() {
        wait_for "ED>"
        type_text q
        press Enter
    }
    expect_kept_after_menu_2 quit_ed

    # An editor that the key ends (it has saved a part already): the program ends as on the
    # key, and nothing of the run is left running.
    cat >"$ROOT/bin/gives-up" <<STUB
#!/bin/sh
PATH=/usr/bin:/bin
printf '部分 part\n' >"\$1"
echo "WAITING \$1"
read -r line
STUB
    chmod +x "$ROOT/bin/gives-up"
    rm "$WORK/Codes.Txt"
    export EDITOR=gives-up
    start_at_menu
    press 2
    wait_for "WAITING"
    press C-c
    expect_exit 130
    expect_terminal_restored
    # Only this scenario's own: other tests run beside it, with stand-ins of their own.
    for process in /proc/[0-9]*; do
        command="$({ tr '\0' ' ' <"$process/cmdline"; } 2>/dev/null)"
        [[ "$command" != *"$ROOT/bin/gives-up"* ]] || fail "left running after the key: $command"
    done
    no_interpreter_running || fail "a stand-in left running after the key"
    expect_eq "what the editor saved" "$(cat "$WORK/Codes.Txt")" "部分 part"
    expect_files "$WORK" Codes.Txt
    user_files Codes.Txt
    export EDITOR=ed
    expect_kept_after_menu_2 quit_ed
fi

if only_on wine "a Windows editor is a window of its own, which start does not wait for"; then
    install_recording_editor
    cp936_file "$SCRATCH/written.txt" '根\r\n\t枝\r\n'
    editor_will_save "$SCRATCH/written.txt"
    start_at_menu
    press 2
    wait_for "[3]已完成"
    expect_editor_opened 1 Codes.Txt 0
    pid="$(program_pid)"
    press C-c
    eventually "$WAIT_SECONDS" gone "$pid" || fail "the program did not end on the key"
    expect_same_file Codes.Txt "$SCRATCH/written.txt"
    expect_files "$WORK" Codes.Txt
    user_files Codes.Txt
    expect_kept_after_menu_2 expect_editor_opened 2 Codes.Txt "$(stat -c %s "$WORK/Codes.Txt")"
fi
