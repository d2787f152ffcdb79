# shellcheck shell=bash
scenario_only native "the charset of a POSIX locale; on Windows the names are the system's and the tutorial is code page 936"
# Under a GBK locale, on a terminal that speaks GBK: the screens read right, the tutorial is
# written in GBK (which every editor there shows right) and its example builds its 23 folders,
# whose names on disk are GBK bytes, as ls on that terminal shows them; a location typed with
# Chinese in it finds a file whose name is GBK on disk.
use_locale zh_CN.GBK
expect_eq "the locale's charset" "$(user_charset)" GBK

# gbk TEXT: TEXT (UTF-8 here) as the GBK bytes that name it on disk.
gbk() { printf '%s' "$1" | iconv -f UTF-8 -t GBK; }

expected="$SCRATCH/Learn.Txt"
sed 's/$/\r/' "$SCENARIOS_DIR/fixtures/tutorial.utf8.txt" | iconv -f UTF-8 -t GBK >"$expected" ||
    setup_fail "cannot convert the tutorial to GBK"

install_recording_editor
start_at_menu
press 1
expect_editor_opened 1 Learn.Txt "$(stat -c %s "$expected")"
expect_main_menu
expect_same_file Learn.Txt "$expected"

mkdir -p "$DRIVE/outlines"
sed -n '11,33p' "$WORK/Learn.Txt" >"$DRIVE/outlines/example.txt"
build_from 'C:\outlines\example.txt'
expect_build_done
expect_eq "the example's folders (their GBK names read as UTF-8)" \
    "$(folders_under "$WORK" | iconv -f GBK -t UTF-8 | LC_ALL=C sort)" \
    "$(sed -n '11,33p' "$SCENARIOS_DIR/fixtures/tutorial.utf8.txt" | awk '
        { depth = match($0, /[^\t]/) - 1; name = substr($0, depth + 1); path[depth] = name
          full = path[0]; for (i = 1; i <= depth; i++) full = full "/" path[i]; print full }' |
        LC_ALL=C sort)"
[[ -d "$WORK/$(gbk "办公软件 Office")/$(gbk "文字处理 Writer")" ]] ||
    fail "the folder names on disk are not GBK"

# Typed with Chinese: the location is GBK on the terminal and on disk alike.
mkdir -p "$DRIVE/$(gbk 大纲)"
printf '%s\r\n' "$(gbk 根目录)" "$(printf '\t')$(gbk 子目录)" >"$DRIVE/$(gbk 大纲)/$(gbk 树.txt)"
build_from 'C:\大纲\树.txt'
expect_build_done
[[ -d "$WORK/$(gbk 根目录)/$(gbk 子目录)" ]] || fail "the outline at a Chinese location was not built"
expect_file "$DRIVE/$(gbk 大纲)/$(gbk 树.txt)"
leave
expect_terminal_restored

# A terminal in a charset that is neither UTF-8 nor a GB one: the texts reach the terminal
# through the program's own CP936 tables alone, with no charset library at run time, so the
# program says on its standard error that they cannot be shown there, names a locale to use and
# ends before it takes the terminal. The locale is made here (LOCPATH), as few systems have one.
mkdir -p "$SCRATCH/locales"
localedef -i en_US -f ISO-8859-1 "$SCRATCH/locales/en_US.ISO-8859-1" >/dev/null 2>&1 ||
    setup_fail "cannot make the en_US.ISO-8859-1 locale with localedef"
use_made_locale "$SCRATCH/locales" en_US.ISO-8859-1
start
expect_exit 1
expect_eq "what the program said" "$(screen | head -n 3 | tr -d '\n')" \
    "tolvandrick: the terminal's charset ISO-8859-1 cannot show the program's Chinese texts; start it in a UTF-8 or GBK locale, such as LANG=zh_CN.UTF-8"
expect_terminal_restored
expect_files "$WORK"
