# shellcheck shell=bash
scenario_locales zh_CN.UTF-8 en_US.UTF-8
# The command line of each build, in the user's language (English, or Chinese where the user
# reads Chinese), and in the charset of the user's locale or code page:
# - native, the GNU way: --help and --version answer on standard output with status 0 and without
#   a terminal; any other option or argument is refused on standard error (an error line
#   "tolvandrick: ...", then where to find help) with status 2. The language follows the
#   locale's messages (LC_ALL over LANG, LANGUAGE before both) under C, en_US.UTF-8, zh_CN.UTF-8
#   and zh_CN.GBK, whichever locale the scenario runs under.
# - Windows: /?, -?, -h and --help answer with the help, --version with the version, in the
#   language of the user's display (Chinese under zh_CN, English under en_US); any other argument
#   (a file dropped onto the program) starts it as if none were given. A help shown in a console
#   window that holds the program alone waits for a key before the window closes.
# Nothing of the program runs for an answer: no command, no working file.

# answers ARGUMENT...: the program run with them, without a console; OUT and ERR hold what it
# wrote, as UTF-8 lines.
answers() {
    run_with_arguments "$SCRATCH/out" "$SCRATCH/err" "$@"
    [[ "$EXIT_STATUS" != 124 ]] || fail "the program waited for a console with $*"
    # The native build writes in the locale's charset; the Windows build writes redirected output
    # in its ANSI code page with CR LF, as Windows programs do.
    local charset
    charset="$(by_build native "$(user_charset)" wine "$(wine_ansi_charset)")"
    OUT="$(iconv -f "$charset" -t UTF-8 "$SCRATCH/out" | tr -d '\r')" || fail "output not in $charset"
    ERR="$(iconv -f "$charset" -t UTF-8 "$SCRATCH/err" | tr -d '\r')" || fail "errors not in $charset"
    expect_files "$WORK"
}

# by_locale CHINESE ENGLISH: the value for the language of the scenario's locale.
by_locale() {
    if [[ "${SCENARIO_LOCALE:-zh_CN.UTF-8}" == zh_CN.* ]]; then printf '%s' "$1"; else printf '%s' "$2"; fi
}

# expect_shown LINE: LINE is a whole row of what the pane has shown, its scrollback too (a help
# longer than the window scrolls).
expect_shown() {
    eventually "$WAIT_SECONDS" shown_row "$1" || fail "the pane never showed the row \"$1\""
}
shown_row() { scrollback 100 | grep -qxF -- "$1"; }

wine_ansi_charset() {
    case "${SCENARIO_LOCALE:-zh_CN.UTF-8}" in
        zh_CN.*) echo CP936 ;;
        *) echo CP1252 ;;
    esac
}

ENGLISH_VERSION="tolvandrick 1.0.1.0
Vantoq_Kesrin Quick Folder Maker, Second Anniversary Special Edition
Copyright (c) 2026 Vantoq System Tools and the Tolvandrick developers
License: MIT <https://opensource.org/licenses/MIT>
This is free software: you are free to change and redistribute it.
There is NO WARRANTY, to the extent permitted by law."
CHINESE_VERSION="tolvandrick 1.0.1.0
Vantoq_Kesrin快速创建文件夹 二周年特别版
版权所有 (c) 2026 Vantoq系统工具及 Tolvandrick 开发者
许可证：MIT <https://opensource.org/licenses/MIT>
本软件是自由软件：您可以自由地修改和重新发布它。
在法律允许的范围内，不提供任何担保。"

# expect_help LANGUAGE USAGE ARGUMENT...: the help, in LANGUAGE (english, chinese), beginning
# with USAGE.
expect_help() {
    local language="$1" usage="$2"
    shift 2
    answers "$@"
    expect_eq "status of $*" "$EXIT_STATUS" 0
    expect_eq "first row of the help for $*" "$(head -n 1 <<<"$OUT")" "$usage"
    local item
    for item in "[1]" "[2]" "[3]" "[4]" "[0]" Learn.Txt Codes.Txt Open.bat --version; do
        [[ "$OUT" == *"$item"* ]] || fail "the help does not name $item"
    done
    local data_dir
    # shellcheck disable=SC2088  # the help names the place as the user writes it
    data_dir="$(by_build native "~/Application Data/Vantoq/Tolvandrick" \
        wine '%USERPROFILE%\Application Data\Vantoq\Tolvandrick')"
    if [[ "$language" == chinese ]]; then
        grep -qxF "数据目录（保存的代码文件）：$data_dir" <<<"$OUT" ||
            fail "the help does not say where the data directory is"
        grep -qxF "  [1]:学习创建  写出教程文件 Learn.Txt（规则与示例）并用编辑器打开" <<<"$OUT" ||
            fail "the Chinese help does not gloss the menu"
    else
        grep -qxF "  $data_dir" <<<"$OUT" || fail "the help does not say where the data folder is"
        LC_ALL=C grep -q '[^ -~]' <<<"$OUT" && fail "the English help is not plain ASCII"
    fi
    local manual
    manual="$(by_build native yes wine no)"
    if [[ "$manual" == yes ]]; then
        grep -q 'man tolvandrick$' <<<"$OUT" || fail "the help does not name the manual page"
    else
        [[ "$OUT" != *"man tolvandrick"* ]] || fail "the Windows help names a manual page"
    fi
    expect_eq "errors of $*" "$ERR" ""
}

# expect_version LANGUAGE ARGUMENT...
expect_version() {
    local language="$1"
    shift
    answers "$@"
    expect_eq "status of $*" "$EXIT_STATUS" 0
    if [[ "$language" == chinese ]]; then
        expect_eq "the version" "$OUT" "$CHINESE_VERSION"
    else
        expect_eq "the version" "$OUT" "$ENGLISH_VERSION"
    fi
    expect_eq "errors of $*" "$ERR" ""
}

# expect_refused LANGUAGE ERROR_LINE ARGUMENT...: the GNU form of a usage fault in LANGUAGE.
expect_refused() {
    local language="$1" line="$2" try="Try 'tolvandrick --help' for more information."
    shift 2
    answers "$@"
    expect_eq "status of $*" "$EXIT_STATUS" 2
    expect_eq "output of $*" "$OUT" ""
    # shellcheck disable=SC1111  # the program's own quotation marks
    [[ "$language" == english ]] || try="请用“tolvandrick --help”获取更多信息。"
    expect_eq "the complaint about $*" "$ERR" "$line
$try"
}

if only_on native "the GNU command line and the locale's language are the native build's"; then
    # shellcheck disable=SC1111  # the program's own quotation marks
    for setting in "zh_CN.UTF-8 LC_ALL=C" "en_US.UTF-8" "zh_CN.UTF-8 LANGUAGE=en" \
        "en_US.UTF-8 LANGUAGE=fr:zh_CN" "zh_CN.UTF-8" "zh_CN.GBK"; do
        read -r locale variable <<<"$setting"
        use_locale "$locale"
        # shellcheck disable=SC2086  # no variable at all, or one
        locale_variables $variable
        note "the command line under $setting"
        # A Chinese name as the terminal of the locale gives it.
        chinese_name="$(printf '代码.txt' | iconv -f UTF-8 -t "$(user_charset)")"
        case "$setting" in
            "en_US.UTF-8 LANGUAGE=fr:zh_CN" | zh_CN.UTF-8 | zh_CN.GBK)
                expect_help chinese "用法：tolvandrick [选项]" --help
                expect_version chinese --version
                expect_version chinese --vers
                expect_refused chinese "tolvandrick: 无法识别的选项“--bogus”" --bogus
                expect_refused chinese "tolvandrick: 多余的参数“Codes.Txt”" Codes.Txt
                expect_refused chinese "tolvandrick: 多余的参数“代码.txt”" "$chinese_name"
                expect_refused chinese "tolvandrick: 选项“--help”不带参数" --help=all
                expect_refused chinese "tolvandrick: 无效的选项 -- “h”" -h
                ;;
            *)
                expect_help english "Usage: tolvandrick [OPTION]" --help
                expect_help english "Usage: tolvandrick [OPTION]" Codes.Txt --he
                expect_version english --version
                expect_refused english "tolvandrick: unrecognized option '--bogus'" --bogus
                expect_refused english "tolvandrick: extra operand 'Codes.Txt'" Codes.Txt
                expect_refused english "tolvandrick: extra operand '代码.txt'" "$chinese_name"
                expect_refused english "tolvandrick: option '--help' doesn't allow an argument" \
                    --help=all
                expect_refused english "tolvandrick: invalid option -- 'h'" -h
                ;;
        esac
    done
    locale_variables
    use_locale "${SCENARIO_LOCALE:-zh_CN.UTF-8}"

    # On a terminal the help is shown there, in the terminal's own characters, and nothing else
    # of the program runs.
    start --help
    expect_exit 0
    expect_shown "$(by_locale "用法：tolvandrick [选项]" "Usage: tolvandrick [OPTION]")"
    expect_files "$WORK"
fi

if only_on wine "the Windows command line"; then
    language="$(by_locale chinese english)"
    usage="$(by_locale "用法：tolvandrick [/?]" "Usage: tolvandrick [/?]")"
    for asked in "/?" "-?" -h --help --he; do
        expect_help "$language" "$usage" "$asked"
    done
    expect_version "$language" --version

    # Any other argument is left alone: without a console the program says just what it says
    # with none, in the same language.
    run_without_console "$SCRATCH/bare" "$SCRATCH/bare.err"
    expect_eq "status without a console" "$EXIT_STATUS" 1
    for ignored in --bogus Codes.Txt 'D:\work\代码.txt' --help=all /h; do
        answers "$ignored"
        expect_eq "status of $ignored without a console" "$EXIT_STATUS" 1
        cmp -s "$SCRATCH/err" "$SCRATCH/bare.err" ||
            fail "with $ignored the program said other than without an argument: $ERR"
        expect_eq "output of $ignored" "$OUT" ""
    done

    # A file dropped onto the program: its path is the argument, and the program starts as
    # always.
    code_file Codes.Txt Top "	Inner"
    start "$(win_path "$WORK/Codes.Txt")"
    expect_startup_screen
    to_menu
    leave_keeping Codes.Txt
    expect_files "$WORK" Codes.Txt

    # A shortcut's /? in a window of its own: the help is read before the window closes. A
    # one-letter folder at the root of the drive: the C runtime's wildcards would have made
    # "/?" its name.
    mkdir "$DRIVE/X"
    start "/?"
    wait_for "$(by_locale "请按任意键关闭窗口..." "Press any key to close the window...")"
    # All of it on the 22 rows of the window, none scrolled off.
    expect_row 1 "$usage"
    expect_shown "$(by_locale "  /?, -?, -h, --help  显示本帮助并退出" \
        "  /?, -?, -h, --help  show this help and exit")"
    expect_running
    press x
    expect_exit 0
    expect_files "$WORK" Codes.Txt
fi
