# shellcheck shell=bash
# An outline line that names a folder as the runner's batch file is spelled, in another letter
# case and with a trailing dot Windows drops: while md runs, Open.bat is there, the same name to
# Windows, so md says so and makes nothing; the build goes on with the next line, names both
# lines on its completion screen, and nothing of the batch file stays.
code_file "$DRIVE/tree.txt" "Before" "open.BAT." "After" "OPEN.BAT"
start_at_menu
build_from "$(win_path "$DRIVE/tree.txt")"
wait_for "$BUILD_DONE" "$BUILD_SECONDS"
expect_screen "有 2 个文件夹未能创建：" "  第 2 行（已有同名文件）：open.BAT." \
    "  第 4 行（已有同名文件）：OPEN.BAT" "$BUILD_DONE"
press x
expect_main_menu
expect_folders "$WORK" Before After
expect_missing Open.bat
leave
