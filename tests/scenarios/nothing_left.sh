# shellcheck shell=bash
# A run leaves nothing of the program's in the user's profile folder. The record of the program's
# own files is there while a run holds entries in it, with no lock file beside it; at every normal
# end, once the record holds no entry, it goes, and with it whichever folders of the data
# directory's path runs made only to hold it: after a start and menu 0, a build from a typed
# location, the tutorial, the stored code file looked for with nothing stored, a build stopped on
# a faulty line, a start refused for an Open.bat of the user's. A folder of that path that was
# there before stays, and so does the data directory that holds a stored code file. A second copy in another working folder keeps the record while the
# first ends, and takes it away at its own end; a kill leaves the record with what it needs, and
# the next normal run in that folder leaves nothing.
install_recording_editor
code_file "$DRIVE/outlines/tree.txt" "根" $'\t'"子"
code_file "$DRIVE/outlines/jump.txt" "根" $'\t\t'"太深"
[[ ! -e "$PROFILE/Application Data" ]] || setup_fail "the profile holds an Application Data already"
before="$(profile_listing)"

# expect_profile_as_before WHEN: the profile folder holds exactly what it held before.
expect_profile_as_before() {
    expect_eq "the profile folder $1" "$(profile_listing)" "$before"
}

# expect_record_alone: the data directory holds the record and nothing else, the copy in use at
# its menu.
expect_record_alone() {
    expect_main_menu
    expect_files "$DATA_DIR" WorkingFiles.record
}

start_at_menu
expect_record_alone
leave
expect_files "$WORK"
expect_profile_as_before "after a start and menu 0"

start_at_menu
build_from '..\outlines\tree.txt'
expect_build_done
expect_record_alone
leave
expect_files "$WORK"
expect_folders "$WORK" 根 根/子
rm -rf "$WORK/根"
expect_profile_as_before "after a build from a typed location"

start_at_menu
press 1
expect_main_menu
expect_file Learn.Txt
leave
expect_files "$WORK"
expect_profile_as_before "after the tutorial"

# The stored code file asked for with nothing stored: the data directory the run made for the
# record is not listed, so no listing keeps it.
start_at_menu
press 3
wait_for "[1]默认保存目录"
press 1
expect_farewell_screen "无法找到 Codes.Txt 记录文件！"
press x
expect_exit 0
expect_files "$WORK"
expect_profile_as_before "after the stored code file was looked for"

start_at_menu
build_from '..\outlines\jump.txt'
wait_for "按任意键退出" "$BUILD_SECONDS"
press x
expect_exit 1
expect_files "$WORK"
rm -rf "$WORK/根"
expect_profile_as_before "after a build stopped on a faulty line"

cp936_file Open.bat 'echo mine\r\n'
start
wait_for "已有另一个" "$START_SECONDS"
press x
expect_exit 1
expect_cp936_file Open.bat 'echo mine\r\n'
rm "$WORK/Open.bat"
expect_profile_as_before "after a start refused"

# Two copies in two working folders share the record: the one that made its folders ends first,
# and the record stays with the other's entries; the other's build goes on writing it, and at its
# end nothing is left.
mkdir -p "$DRIVE/other"
start_at_menu
instance second
start_in "$DRIVE/other"
to_menu
instance first
leave
instance second
expect_record_alone
build_from '..\outlines\tree.txt'
expect_build_done
expect_record_alone
leave
expect_files "$DRIVE/other"
expect_folders "$DRIVE/other" 根 根/子
rm -rf "$DRIVE/other"
instance first
expect_profile_as_before "after two copies in two folders"

# Killed outright: the record stays with what the run left (the tutorial, a build's working
# files), and the next normal run in that folder, the same action again, leaves nothing.
start_at_menu
interrupt_at "start learn.txt" kill
press 1
expect_interrupted kill
expect_file "$DATA_DIR/WorkingFiles.record"
start_at_menu
leave
expect_files "$WORK"
expect_profile_as_before "after a kill at the tutorial and a run that followed"

start_at_menu
interrupt_at "Dir >Path.Txt" kill "$(by_build native 1 wine 30)"
build_from '..\outlines\tree.txt'
expect_interrupted kill
expect_file "$DATA_DIR/WorkingFiles.record"
start_at_menu
build_from '..\outlines\tree.txt'
expect_build_done
leave
expect_files "$WORK"
expect_folders "$WORK" 根 根/子
rm -rf "$WORK/根"
expect_profile_as_before "after a kill in a build and the same build again"

# A folder of the path that was there before the run stays, empty as it was.
mkdir -p "$PROFILE/Application Data/Vantoq"
before="$(profile_listing)"
start_at_menu
leave
expect_profile_as_before "that held Vantoq before"
rm -rf "$PROFILE/Application Data"

# A code file stored in the data directory keeps it: the record goes, the folders and the stored
# file stay.
start_at_menu
editor_will_save "$DRIVE/outlines/tree.txt"
write_and_store 2
wait_for "$BUILD_DONE"
press x
expect_main_menu
leave
expect_files "$WORK"
expect_files "$DATA_DIR" Codes.Txt
expect_same_file "$DATA_DIR/Codes.Txt" "$DRIVE/outlines/tree.txt"
