# shellcheck shell=bash
# shellcheck source-path=SCRIPTDIR
# One code file of cases.sh built on the running scenario, the same way on both builds: the code
# file lies in the drive's "outlines" folder and is typed as a path relative to the working
# folder ("..\outlines\CASE.txt"), so both builds get the very same keys.

# shellcheck source=cases.sh
source "$SCENARIOS_DIR/diff/cases.sh"

code_file_name() { echo "${CODE_FILE[$1]:-$1.txt}"; }

# lay_out_case CASE: CASE's code file on the drive.
lay_out_case() {
    [[ -n "${OUTLINE[$1]+set}" ]] || setup_fail "no code file named $1 in cases.sh"
    local file
    file="$DRIVE/outlines/$(code_file_name "$1")"
    if [[ -n "${ENCODING[$1]:-}" ]]; then
        utf16_file "$file" "${ENCODING[$1]}" "${OUTLINE[$1]}"
    else
        cp936_file "$file" "${OUTLINE[$1]}"
    fi
}

# run_case CASE OUT: starts the program and builds CASE to the end: OUT.screen is the build's
# last screen, OUT.status the exit status, OUT.tree the drive's folders and files
# (drive_listing).
run_case() {
    local out="$2"
    start_at_menu
    build_from "..\\outlines\\$(code_file_name "$1")"
    # Done, stopped on a faulty line, or the farewell when the copy was not found.
    wait_for_any "$BUILD_DONE" "按任意键退出"
    screen >"$out.screen"
    press x
    if [[ "$SHOWN" == "$BUILD_DONE" ]]; then
        expect_main_menu
        press 0
        wait_for "请按[Q]键升级软件，或按任意键退出"
        press x
    fi
    wait_exit 30
    echo "$EXIT_STATUS" >"$out.status"
    drive_listing >"$out.tree"
}
