# shellcheck shell=bash
# Without a console (standard input and output not the terminal) the program cannot run: it says
# so in its output and ends at once with status 1, before it runs any command. Each build says it
# in its own platform's words: the native build that standard input is not a terminal, the
# Windows build that input and output cannot be redirected.
run_without_console "$SCRATCH/output"
[[ "$EXIT_STATUS" != 124 ]] || fail "the program waited for a terminal"
expect_eq "exit status" "$EXIT_STATUS" 1
native_words() {
    printf 'tolvandrick: standard input is not a terminal; run it in a terminal window\n'
}
windows_words() {
    printf 'Tolvandrick 须在控制台窗口中运行，其输入与输出不能重定向。\r\n' | iconv -f UTF-8 -t CP936
}
"$(by_build native native_words wine windows_words)" >"$SCRATCH/wanted"
expect_same_file "$SCRATCH/output" "$SCRATCH/wanted"
expect_files "$WORK"
expect_folders "$WORK"
