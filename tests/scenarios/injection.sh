# shellcheck shell=bash
# shellcheck source-path=SCRIPTDIR
# Outside text that would be a command of its own if a batch line took it for one: outline names,
# typed locations and the folder the code file is stored in, holding " % & | < > ^ !,
# %userprofile%, %0, "..", and 250, 251 and 254 bytes (a control byte keeps its line from every
# command: the differential test's nul_byte, control_byte and tab_in_name).
# Every batch line must do its one command: no folder SENTINEL<n> ever appears, nothing changes
# outside the expected folders, and the folders made are what cmd.exe makes of the md lines (the
# differential test builds the same code files on both builds side by side).
# shellcheck source=diff/case.sh
source "$SCENARIOS_DIR/diff/case.sh"

# Everything on the drive but the native build's profile goes.
fresh_drive() {
    find "$DRIVE" -mindepth 1 -maxdepth 1 ! -name Users -exec rm -rf {} +
    mkdir -p "$WORK"
}

# What lies outside the working folder and the drive's new folders: the profile, the code files.
outside_state() {
    profile_state
    [[ ! -d "$DRIVE/outlines" ]] || folder_state "$DRIVE/outlines"
}

expect_no_sentinel() {
    local found
    found="$(find "$ROOT" -iregex '.*/sentinel[0-9]*' -printf '%P\n')"
    [[ -z "$found" ]] || fail "$case_name: a hidden command ran and made: $found"
}

# check_case CASE STATUS LISTING: builds CASE of the differential test's code files.
check_case() {
    case_name="$1"
    fresh_drive
    lay_out_case "$case_name"
    local before
    before="$(outside_state)"
    run_case "$case_name" "$SCRATCH/out"
    expect_eq "$case_name: exit status" "$(cat "$SCRATCH/out.status")" "$2"
    expect_no_sentinel
    expect_eq "$case_name: folders and files on the drive" "$(cat "$SCRATCH/out.tree")" "$3"
    expect_eq "$case_name: the code files and the profile" "$(outside_state)" "$before"
}

long() { printf "$1%.0s" $(seq "$2"); }

# Names Windows refuses (a|b, <in, out>, "|" and ">" with a sentinel) are made by no md; ".."
# climbs out of the working folder into the drive; "..\..\..\clamped" stops at the drive root; a
# name of 251 bytes or more does not fit one md command and is never run cut.
check_case injection 0 "d clamped
d up
d work
d work/ & md SENTINEL1 &
d work/!x!
d work/%%
d work/%0
d work/%userprofile%
d work/%~f0
d work/&
d work/100%
d work/R&D
d work/R&D/& md SENTINEL2
d work/R&D/x & md SENTINEL3
d work/^
d work/^& md SENTINEL6
d work/ab
d work/$(long p 250)
d work/x^
d work/x^y"
check_case injection_location 0 $'d work\nd work/Loc\nd work/Loc/Sub'
check_case injection_unquoted 0 $'d work\nd work/Loc2'
check_case injection_sentinel 0 "d work"
expect_eq "injection_sentinel: the last screen" "$(cat "$SCRATCH/out.screen")" \
    "$(screen_of '无法找到 x" & md SENTINEL7 & "y.txt 记录文件！' "${FAREWELL_ROWS[@]}")"

# Typed locations at the copy command's limit: "copy " and 250 bytes just fit, and the file is
# built; 251 and 254 bytes do not, so no copy runs (a cut one would name another place: a file
# lies there at the cut name, tree.tx or tree) and the file is not found.
for length in 250 251 254; do
    case_name="location of $length bytes"
    fresh_drive
    folder="outlines/$(long l $((length - 21)))"
    code_file "$DRIVE/$folder/tree.txt" Fits
    code_file "$DRIVE/$folder/tree.tx" Cut
    code_file "$DRIVE/$folder/tree" Cut
    typed="..\\${folder/\//\\}\\tree.txt"
    [[ "${#typed}" == "$length" ]] || setup_fail "$case_name: the location has ${#typed} bytes"
    before="$(outside_state)"
    start_at_menu
    build_from "$typed"
    if [[ "$length" == 250 ]]; then
        expect_build_done
        leave
        expect_eq "$case_name: folders made" "$(drive_listing)" $'d work\nd work/Fits'
    else
        expect_farewell_screen "无法找到 tree.txt 记录文件！"
        press x
        expect_exit 0
        expect_eq "$case_name: nothing copied" "$(drive_listing)" "d work"
    fi
    expect_no_sentinel
    expect_eq "$case_name: the code file and the profile" "$(outside_state)" "$before"
done

# The folder the code file is stored in, typed with its own double quotes, a hidden command and a
# variable: the quotes are left out, and the copy lands in the folder of that name.
case_name="a folder of the user's own"
fresh_drive
install_recording_editor
code_file "$SCRATCH/outline.txt" Stored
editor_will_save "$SCRATCH/outline.txt"
store="store/R&D %userprofile%  & md SENTINEL8 &  ^x !y! 50%"
mkdir -p "$DRIVE/$store"
start_at_menu
write_and_store 3
wait_for "请输入（或拖动）文件夹名称："
type_text '..\store\R&D %userprofile% " & md SENTINEL8 & " ^x !y! 50%'
press Enter
wait_for "$BUILD_DONE"
# The copy arrived, read back, and the working folder's code file went.
expect_screen "$BUILD_DONE"
expect_files "$WORK"
press x
expect_main_menu
leave
expect_no_sentinel
expect_same_file "$DRIVE/$store/Codes.Txt" "$SCRATCH/outline.txt"
expect_eq "$case_name: the drive" "$(drive_listing)" "d store
d $store
d work
f $store/Codes.Txt"
