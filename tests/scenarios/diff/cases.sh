# shellcheck shell=bash
# The code files of the differential test, by name: UTF-8 text with printf escapes (\t, \r\n),
# written in code page 936 as a user's editor on a Chinese Windows saves them. Each is typed as
# the location of menu "3", "2" on both builds.
# shellcheck disable=SC2034  # read by the drivers

declare -A OUTLINE
OUTLINE[plain]='Root\r\n\tA\r\n\t\tA1\r\n\t\tA2\r\n\tB\r\nOther\r\n'
OUTLINE[deep]='L1\r\n\tL2\r\n\t\tL3\r\n\t\t\tL4\r\n\t\t\t\tL5\r\n\t\t\t\t\tL6\r\n\t\t\t\t\t\tL7\r\n\t\t\t\t\t\t\tL8\r\n\t\t\tB4\r\n\tB2\r\nTop2\r\n'
OUTLINE[tutorial]="$(sed -n '11,33p' "$(dirname "${BASH_SOURCE[0]}")/../fixtures/tutorial.utf8.txt" | sed 's/$/\\r\\n/' | tr -d '\n')"
OUTLINE[blanks]=' lead\r\n\tin side\r\n\t\t  two before\r\n\tafter  \r\n'
# Windows drops all trailing blanks and dots from the last name of a path only; a name further up
# loses at most one trailing dot. So the md of a child under "after  " names a parent that md
# never made ("after" was made) and fails, on Windows as in Wine; under "one dot." it works.
OUTLINE[trailing_parent]='after  \r\n\tunder after\r\ntwo dots..\r\n\tunder two dots\r\none dot.\r\n\tunder one dot\r\nboth .\r\n\tunder both\r\n'
OUTLINE[percent]='100%\r\n\t%userprofile%\r\n\t50%% off\r\n\t%1 and %~dp0\r\n%%\r\n'
OUTLINE[ampersand]='R&D\r\n\ta && b\r\n\tx^y\r\n\t!x!\r\n\t(paren)\r\n\t;,=\r\n'
OUTLINE[quotes]='say "hi"\r\n\t"whole"\r\n\t""\r\n\t\t"open\r\n'
OUTLINE[chinese]='中文目录\r\n\t子目录一\r\n\t\t第三层\r\n\t子目录二\r\n全角　空格\r\n\t繁體與简体\r\n'
OUTLINE[dots]='dot.\r\n\tdots...\r\n\tmixed. . \r\n\t.hidden\r\nsp \r\n...\r\n\tunder dots\r\n'
OUTLINE[gbk_5c]='運動\r\n\t中運間\r\n\t\t深層\r\n\t末尾誠\r\n\t兄弟\r\n誠\r\n\t子\r\n幸運\r\n'
OUTLINE[refused]='CON\r\n\tsub\r\nnul.txt\r\nCOM1\r\na:b\r\nq?\r\ns*\r\np|q\r\nl<r\r\ng>h\r\nok\r\n'
OUTLINE[long]="$(printf 'a%.0s' {1..120})\\r\\n\\t$(printf 'b%.0s' {1..140})\\r\\n\\t\\tc\\r\\nnext\\r\\n"
OUTLINE[drive_root]='\tTop\r\n\t\tSub\r\nHere\r\n'
OUTLINE[depth_jump]='Root\r\n\tA\r\n\r\n\t\t\tToo deep\r\n\tB\r\n'
OUTLINE[first_line_deep]='\t\tDeep\r\nRoot\r\n'
OUTLINE[slash]='a/b\r\n\tc\r\nplain\r\n'

# A control byte never reaches a command line (a NUL makes cmd.exe spin for ever): the line that
# holds one, and those below it, are named as not made and the build goes on; a TAB inside a name
# counts, as no Windows name holds one. DEL is no such byte: Windows makes a folder that holds it.
OUTLINE[nul_byte]='Root\r\n\tA\0B\r\n\t\tbelow\r\n\tC\r\n'
OUTLINE[control_byte]='Root\r\n\tok\r\n\t\x1b[31mred\r\n\tafter\r\n'
OUTLINE[tab_in_name]=' lead\r\n\t \t tab inside\r\n\tafter\r\n'
OUTLINE[del_byte]='Root\r\n\tdel\x7f\r\n\t\tunder\r\n'
# A drive-relative name (c:d makes d in the current folder of drive C) is never run; a path too
# long for one md command is never run cut: the line and those below it are named, and the lines
# after them find their parents (ten levels of 33-byte names: the seventh is the last that fits).
OUTLINE[drive_relative]='c:d\r\n\tsub\r\nok\r\n\tx:y\r\n'
long_levels='' indent=''
for level in 1 2 3 4 5 6 7 8 9 10; do
    long_levels+="${indent}L${level}$(printf 'n%.0s' {1..31})\\r\\n"
    indent+='\t'
done
OUTLINE[long_levels]="${long_levels}"'\t\t\t\t\t\t\t\tunder8\r\n\t\t\t\t\t\tbeside7\r\nTop\r\n'
unset long_levels indent
# Code files saved as UTF-16 with a byte-order mark (ENCODING: le or be), as Notepad's "Unicode"
# and "Unicode big endian" save them; 业 (U+4E1A) holds the byte of a Ctrl-Z.
OUTLINE[utf16_le]='根目录\r\n\t子目录\r\n\t\t业务\r\n\t问答?\r\n\r\n全角　空格\r\n'
OUTLINE[utf16_be]='大端\r\n\t子目录\r\nsp \r\n'

# The cases that stop on a line they cannot build from (exit status 1); every other case builds
# to its end and leaves through the farewell screen (exit status 0).
declare -A STOPS=([depth_jump]=1 [first_line_deep]=1)

# The encoding of a code file that is not written in code page 936.
declare -A ENCODING=([utf16_le]=le [utf16_be]=be)

# The code file's own name where it is not CASE.txt: a blank in the typed location, and a
# character whose second byte is a backslash in the bare name.
declare -A CODE_FILE
CODE_FILE[blanks]='my outline.txt'
CODE_FILE[gbk_5c]='幸運.txt'

# Outside text that would be a command of its own if a batch line took it for one: each md, copy
# and del must do its one command, so no folder SENTINEL<n> may ever appear, and every folder
# made is what cmd.exe makes of the md line (names Windows refuses are made by neither). ".."
# climbs out of the working folder and stops at the drive root. The 250-byte name fills the md
# command; from 251 bytes on the line does not fit one command and is named as not made.
injection_lines=(
    '" & md SENTINEL1 & "' 'R&D' '\t& md SENTINEL2' '\tx & md SENTINEL3' 'a|b' 'x^y' '!x!'
    '<in' 'out>' '100%' '%userprofile%' '%0' '%~f0' '%%' '^' 'x^' '&' 'a"b'
    'y | md SENTINEL4' 'z > SENTINEL5' '^& md SENTINEL6'
    "$(printf 'p%.0s' {1..250})" "$(printf 'q%.0s' {1..251})" "$(printf 'r%.0s' {1..254})"
    '..' '\tup' '..\\..\\..\\clamped'
)
OUTLINE[injection]="$(printf '%s\\r\\n' "${injection_lines[@]}")"
# Typed locations: a blank with specials; no blank but the bytes that part arguments, which
# must be quoted all the same; a double quote that would end the quoting early, so that the
# location names nothing and the farewell says so.
OUTLINE[injection_location]='Loc\r\n\tSub\r\n'
CODE_FILE[injection_location]='R&D %userprofile% !x! ^y (1).txt'
OUTLINE[injection_unquoted]='Loc2\r\n'
CODE_FILE[injection_unquoted]='a,b;c=d%0.txt'
OUTLINE[injection_sentinel]='never\r\n'
CODE_FILE[injection_sentinel]='x" & md SENTINEL7 & "y.txt'

# Where Wine's cmd.exe is known to differ from Windows: why, what Windows makes (the native build
# must make the same) and what Wine makes instead, as drive_listing lines. The test fails when
# Wine stops differing, so that the entry goes.
# Where the last screens differ too, WINDOWS_SCREEN and WINE_SCREEN give their rows.
declare -A WINE_DIFFERS WINDOWS_LISTING WINE_LISTING WINDOWS_SCREEN WINE_SCREEN
WINE_DIFFERS[slash]='Windows takes "/" in a path for a separator (the Win32 file functions turn it
into "\", and cmd makes the missing folders on the way); the md of Wine 8'"'"'s cmd.exe refuses
"a/b" with "path not found", so neither a\b nor its child is made there, and the build names both
as not made.'
WINDOWS_LISTING[slash]=$'d work\nd work/a\nd work/a/b\nd work/a/b/c\nd work/plain'
WINE_LISTING[slash]=$'d work\nd work/plain'
WINDOWS_SCREEN[slash]='已完成！请按任意键继续'
WINE_SCREEN[slash]=$'有 2 个文件夹未能创建：\n  第 1 行（原因不明）：a/b\n  第 2 行（上级文件夹未创建）：c\n已完成！请按任意键继续'
