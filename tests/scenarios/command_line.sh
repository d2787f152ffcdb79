# shellcheck shell=bash
# The command line: --help and --version answer on standard output, in the program's language
# and the user's charset, with status 0 and without a console; any other option or argument is
# refused in one line on standard error with status 2. Nothing of the program runs for them: no
# command, no working file.

# answers ARGUMENT...: the program run with them; OUT and ERR hold what it wrote, as UTF-8 lines.
answers() {
    run_with_arguments "$SCRATCH/out" "$SCRATCH/err" "$@"
    [[ "$EXIT_STATUS" != 124 ]] || fail "the program waited for a console with $*"
    # The native build writes in the locale's charset; the Windows build writes redirected output
    # in its ANSI code page with CR LF, as Windows programs do.
    local charset
    charset="$(by_build native UTF-8 wine CP936)"
    OUT="$(iconv -f "$charset" -t UTF-8 "$SCRATCH/out" | tr -d '\r')" || fail "output not in $charset"
    ERR="$(iconv -f "$charset" -t UTF-8 "$SCRATCH/err" | tr -d '\r')" || fail "errors not in $charset"
    expect_files "$WORK"
}

answers --help
expect_eq "status of --help" "$EXIT_STATUS" 0
expect_eq "first row of the help" "$(head -n 1 <<<"$OUT")" "用法：tolvandrick [选项]"
for item in "[1]:学习创建" "[2]:创建代码" "[3]:开始创建" "[4]:绿色卸载" "[0]:退出软件" Learn.Txt \
    Codes.Txt Open.bat --version; do
    [[ "$OUT" == *"$item"* ]] || fail "the help does not name $item"
done
# shellcheck disable=SC2088  # the help names the place as the user writes it
data_dir="$(by_build native "~/Application Data/Vantoq/Tolvandrick" \
    wine '%USERPROFILE%\Application Data\Vantoq\Tolvandrick')"
grep -qxF "数据目录（保存的代码文件）：$data_dir" <<<"$OUT" || fail "the help does not say where the data directory is"
expect_eq "errors of --help" "$ERR" ""

for version in --version --vers; do
    answers "$version"
    expect_eq "status of $version" "$EXIT_STATUS" 0
    expect_eq "the version" "$OUT" "tolvandrick（Vantoq_Kesrin快速创建文件夹）1.0.1.0 二周年特别版
软件来自：Vantoq系统工具"
    expect_eq "errors of $version" "$ERR" ""
done

see_help="；请用 tolvandrick --help 查看用法。"
# shellcheck disable=SC1111  # the program's own quotation marks
refusals=(
    "--bogus|tolvandrick：无法识别的选项“--bogus”$see_help"
    "Codes.Txt|tolvandrick：多余的参数“Codes.Txt”$see_help"
    "代码.txt|tolvandrick：多余的参数“代码.txt”$see_help"
    "--help=all|tolvandrick：选项“--help”不带参数$see_help"
)
for refusal in "${refusals[@]}"; do
    argument="${refusal%%|*}"
    answers "$argument"
    expect_eq "status of $argument" "$EXIT_STATUS" 2
    expect_eq "output of $argument" "$OUT" ""
    expect_eq "the complaint about $argument" "$ERR" "${refusal#*|}"
done

# On a console the help is shown there, in the console's own characters, and nothing else of the
# program runs.
start --help
expect_exit 0
expect_row 1 "用法：tolvandrick [选项]"
expect_row 5 "  [1]:学习创建  写出教程文件 Learn.Txt（规则与示例）并用编辑器打开"
expect_files "$WORK"
