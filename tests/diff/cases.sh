# shellcheck shell=bash
# The code files of the differential test, by name: UTF-8 text with printf escapes (\t, \r\n),
# written in code page 936 as a user's editor on a Chinese Windows saves them. Each is typed as
# the location of menu "3", "2" on both builds.
# shellcheck disable=SC2034  # read by the drivers

declare -A OUTLINE
OUTLINE[plain]='Root\r\n\tA\r\n\t\tA1\r\n\t\tA2\r\n\tB\r\nOther\r\n'
OUTLINE[deep]='L1\r\n\tL2\r\n\t\tL3\r\n\t\t\tL4\r\n\t\t\t\tL5\r\n\t\t\t\t\tL6\r\n\t\t\t\t\t\tL7\r\n\t\t\t\t\t\t\tL8\r\n\t\t\tB4\r\n\tB2\r\nTop2\r\n'
OUTLINE[tutorial]="$(sed -n '11,33p' "$(dirname "${BASH_SOURCE[0]}")/../wine/tutorial.utf8.txt" | sed 's/$/\\r\\n/' | tr -d '\n')"
OUTLINE[blanks]=' lead\r\n\tin side\r\n\t\t  two before\r\n\tafter  \r\n\t \t tab inside\r\n'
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

# The cases that stop on a line they cannot build from (exit status 1); every other case builds
# to its end and leaves through the farewell screen (exit status 0).
declare -A STOPS=([depth_jump]=1 [first_line_deep]=1)

# The code file's own name where it is not CASE.txt: a blank in the typed location, and a
# character whose second byte is a backslash in the bare name.
declare -A CODE_FILE
CODE_FILE[blanks]='my outline.txt'
CODE_FILE[gbk_5c]='幸運.txt'

# Where Wine's cmd.exe is known to differ from Windows: why, what Windows makes (the native build
# must make the same) and what Wine makes instead, as drive_listing lines. The test fails when
# Wine stops differing, so that the entry goes.
declare -A WINE_DIFFERS WINDOWS_LISTING WINE_LISTING
WINE_DIFFERS[slash]='Windows takes "/" in a path for a separator (the Win32 file functions turn it
into "\", and cmd makes the missing folders on the way); the md of Wine 8'"'"'s cmd.exe refuses
"a/b" with "path not found", so neither a\b nor its child is made there.'
WINDOWS_LISTING[slash]=$'d work\nd work/a\nd work/a/b\nd work/a/b/c\nd work/plain'
WINE_LISTING[slash]=$'d work\nd work/plain'
