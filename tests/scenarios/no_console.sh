# shellcheck shell=bash
scenario_locales zh_CN.UTF-8 en_US.UTF-8
# Without a console (standard input and output not the terminal) the program cannot run: it says
# so on its standard error and ends at once with status 1, before it runs any command, leaving
# its standard output empty. Each build says it in its own platform's words, in the user's
# language (Chinese under zh_CN, English under en_US): the native build that standard input is
# not a terminal, the Windows build that input and output cannot be redirected.
run_without_console "$SCRATCH/output" "$SCRATCH/errors"
[[ "$EXIT_STATUS" != 124 ]] || fail "the program waited for a terminal"
expect_eq "exit status" "$EXIT_STATUS" 1
chinese() { [[ "${SCENARIO_LOCALE:-zh_CN.UTF-8}" == zh_CN.* ]]; }
native_words() {
    if chinese; then
        printf 'tolvandrick: 标准输入不是终端；请在终端窗口中运行\n'
    else
        printf 'tolvandrick: standard input is not a terminal; run it in a terminal window\n'
    fi
}
windows_words() {
    if chinese; then
        printf 'tolvandrick: 须在控制台窗口中运行，其输入与输出不能重定向\r\n' | iconv -f UTF-8 -t CP936
    else
        printf 'tolvandrick: run it in a console window; its input and output cannot be redirected\r\n'
    fi
}
"$(by_build native native_words wine windows_words)" >"$SCRATCH/wanted"
expect_same_file "$SCRATCH/errors" "$SCRATCH/wanted"
expect_same_file "$SCRATCH/output" /dev/null
expect_files "$WORK"
expect_folders "$WORK"

if only_on native "the native build's own words for an output that is no terminal; the Windows \
build refuses output that is no console with the words above"; then
    # Keys from the terminal, but the screen would go into a file.
    output_into "$SCRATCH/screen"
    start
    expect_exit 1
    if chinese; then
        expect_row 1 "tolvandrick: 标准输出不是终端；请在终端窗口中运行"
    else
        expect_row 1 "tolvandrick: standard output is not a terminal; run it in a terminal window"
    fi
    expect_same_file "$SCRATCH/screen" /dev/null
    expect_terminal_restored
    expect_files "$WORK"
    expect_folders "$WORK"
fi
