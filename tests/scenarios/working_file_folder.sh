# shellcheck shell=bash
# An outline line that names a folder as the runner's batch file is spelled, in another letter
# case and with a trailing dot Windows drops: while md runs, Open.bat is there, the same name to
# Windows, so md says so and makes nothing; the build goes on with the next line, and nothing of
# the batch file stays.
code_file "$DRIVE/tree.txt" "Before" "open.BAT." "After" "OPEN.BAT"
start_at_menu
build_from "$(win_path "$DRIVE/tree.txt")"
expect_build_done
expect_folders "$WORK" Before After
expect_missing Open.bat
leave
