#!/usr/bin/env bash
# The Windows release built as a user's download is: two clean builds of this tree, in build
# folders of different paths, at different times and under different umasks, give the same
# executable and the same ZIP byte for byte; the package target makes the ZIP with that
# executable and the read-me for Windows users (UTF-8 with its byte-order mark and CR LF line
# ends, as Notepad reads it) and the licence, its entries of the changelog's time, and beside it
# SHA256SUMS with the sums of both; and the icon script draws the committed icon again.
set -euo pipefail
# The tools' words are read in the C locale.
export LC_ALL=C
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d "${TMPDIR:-/tmp}/tolvandrick-release.XXXXXX")"
trap 'rm -rf "$work"' EXIT
jobs=$(nproc 2>/dev/null || echo 2)

fail() {
    echo "FAIL: release: $*" >&2
    exit 1
}

# build FOLDER TARGET: the windows preset's build of this tree in FOLDER.
build() {
    if ! { cmake -S "$source_dir" --preset windows -B "$1" && cmake --build "$1" -j "$jobs" --target "$2"; } \
        >"$1.log" 2>&1; then
        tail -20 "$1.log" >&2
        fail "the Windows build in $1 failed (is MinGW-w64 installed?)"
    fi
}

first="$work/first"
second="$work/a-second-build-folder-with-a-longer-path"
build "$first" package
sleep 1.1  # another second for a time that would slip into the archive
(umask 002 && build "$second" package)
if ! cmp -s "$first/tolvandrick.exe" "$second/tolvandrick.exe"; then
    fail "two clean builds differ in $(cmp -l "$first/tolvandrick.exe" "$second/tolvandrick.exe" |
        wc -l) bytes"
fi

zip="$first/tolvandrick-1.0.1.0-win64.zip"
[[ -f "$zip" ]] || fail "the package target made no $zip"
cmp -s "$zip" "$second/tolvandrick-1.0.1.0-win64.zip" || fail "the ZIPs of two clean builds differ"
# Its first entry of the time of the changelog's latest entry, in UTC: the DOS time and date of
# its local header (seconds halved, years from 1980).
release="$(sed -n 's/^ -- .*>  \(.*\)$/\1/p' "$source_dir/debian/changelog" | head -n 1)"
read -r year month day hour minute second < <(date -u -d "$release" '+%Y %-m %-d %-H %-M %-S')
wanted="$(( hour * 2048 + minute * 32 + second / 2 )) $(( (year - 1980) * 512 + month * 32 + day ))"
[[ "$(od -An -tu2 -j10 -N4 "$zip" | tr -s ' ' | sed 's/^ //; s/ $//')" == "$wanted" ]] ||
    fail "the ZIP's first entry is not of the changelog's latest entry, $release"
# SHA256SUMS beside it, in the form sha256sum checks.
[[ -f "$first/SHA256SUMS" ]] || fail "no SHA256SUMS beside the ZIP"
[[ "$(awk '{ print $2 }' "$first/SHA256SUMS" | paste -sd' ')" == \
    "tolvandrick-1.0.1.0-win64.zip tolvandrick.exe" ]] ||
    fail "SHA256SUMS names: $(awk '{ print $2 }' "$first/SHA256SUMS" | paste -sd' ')"
(cd "$first" && sha256sum --check --quiet SHA256SUMS) || fail "SHA256SUMS does not hold the files' sums"
listed="$(cmake -E tar tf "$zip" | LC_ALL=C sort | paste -sd' ')"
[[ "$listed" == "LICENSE.txt README.txt tolvandrick.exe" ]] || fail "the package holds: $listed"
mkdir "$work/unpacked"
(cd "$work/unpacked" && cmake -E tar xf "$zip") || fail "the package does not unpack"
cmp -s "$work/unpacked/tolvandrick.exe" "$first/tolvandrick.exe" ||
    fail "the package's tolvandrick.exe is not the one built"

readme="$work/unpacked/README.txt"
[[ "$(head -c 3 "$readme" | od -An -tx1 | tr -d ' ')" == efbbbf ]] ||
    fail "the read-me does not begin with the UTF-8 byte-order mark"
tail -c +4 "$readme" | iconv -f UTF-8 -t UTF-16LE >/dev/null || fail "the read-me is not UTF-8"
lines=$(wc -l <"$readme")
[[ "$(LC_ALL=C grep -c $'\r$' "$readme")" == "$lines" && "$(tail -c 1 "$readme")" == "" ]] ||
    fail "a line of the read-me does not end in CR LF"
grep -q '1.0.1.0 二周年特别版' "$readme" || fail "the read-me does not name the version"
# What a user needs from it: to unpack before running, the runtime errors' numbers, how to check
# the download, where to report a problem.
for said in '先把压缩包解压' 'Runtime error 数字' '101 写入错误' 'certutil -hashfile tolvandrick.exe SHA256' \
    'SHA256SUMS' 'https://tolvandrick.example/issues'; do
    grep -qF "$said" "$readme" || fail "the read-me does not say \"$said\""
done

# The licence is the repository's, line by line, each ending in CR LF.
license="$work/unpacked/LICENSE.txt"
[[ "$(LC_ALL=C grep -c $'\r$' "$license")" == "$(wc -l <"$license")" ]] ||
    fail "a line of the licence does not end in CR LF"
tr -d '\r' <"$license" | cmp -s - "$source_dir/LICENSE" || fail "LICENSE.txt is not the repository's LICENSE"

bash "$source_dir/packaging/windows/make_icon.sh" "$work/icon.ico"
cmp -s "$work/icon.ico" "$source_dir/packaging/windows/tolvandrick.ico" ||
    fail "packaging/windows/tolvandrick.ico is not what make_icon.sh draws: run it and commit"
echo "PASS: release (two clean builds alike, $(stat -c %s "$first/tolvandrick.exe") bytes; $listed)"
