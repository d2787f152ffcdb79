# shellcheck shell=bash
scenario_only native "HOME and the user database are the native build's: on Windows the \
profile folder is the system's own"
# With HOME unset or not an absolute path the data directory is in the account's home, taken from
# the user database, and never at the root of the drive; a user the database does not know has
# no home, and the program says so and does not start.
account_home="$(getent passwd "$(id -u)" | cut -d: -f6)"
[[ "$account_home" == /* ]] || setup_fail "the account running the scenario has no home"
# The stand-in spells the account's home on the scenario's drive.
data="$DRIVE$account_home/Application Data/Vantoq/Tolvandrick"
install_recording_editor
code_file "$SCRATCH/outline.txt" "根" $'\t'"枝"

for how in unset relative; do
    if [[ "$how" == unset ]]; then home_unset; else home_given "relative/home"; fi
    start_at_menu
    editor_will_save "$SCRATCH/outline.txt"
    write_and_store 2
    wait_for "$BUILD_DONE"
    expect_screen "$BUILD_DONE"
    press x
    expect_main_menu
    expect_same_file "$data/Codes.Txt" "$SCRATCH/outline.txt"
    expect_missing "$DRIVE/Application Data" "$WORK/relative" "$PROFILE/Application Data"
    expect_files "$WORK"
    # The records removed are those: the data directory goes, its parent stays.
    press 4
    wait_for "[1]:是   [0]:否"
    press 1
    expect_farewell_screen "系统记录已粉碎完毕！请手动删除本软件！"
    press x
    expect_exit 0
    expect_missing "$data" "$DRIVE/Application Data"
    expect_dir "$DRIVE$account_home/Application Data/Vantoq"
    rm -rf "$DRIVE${account_home:?}"
done

home_unset
run_as_unknown_account
start
expect_exit 1
expect_row 1 "tolvandrick: 没有主文件夹：HOME 不是绝对路径，账户也没有主文件夹"
expect_terminal_restored
expect_files "$WORK"
