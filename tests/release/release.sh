#!/usr/bin/env bash
# The Windows release built as a user's download is: two clean builds of this tree, in build
# folders of different paths, give the same executable byte for byte; the package target makes
# the ZIP with that executable and the read-me for Windows users (UTF-8 with its byte-order mark
# and CR LF line ends, as Notepad reads it) and the licence; and the icon script draws the
# committed icon again.
set -euo pipefail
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
build "$second" tolvandrick
if ! cmp -s "$first/tolvandrick.exe" "$second/tolvandrick.exe"; then
    fail "two clean builds differ in $(cmp -l "$first/tolvandrick.exe" "$second/tolvandrick.exe" |
        wc -l) bytes"
fi

zip="$first/tolvandrick-1.0.1.0-win64.zip"
[[ -f "$zip" ]] || fail "the package target made no $zip"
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

# The licence is the repository's, line by line, each ending in CR LF.
license="$work/unpacked/LICENSE.txt"
[[ "$(LC_ALL=C grep -c $'\r$' "$license")" == "$(wc -l <"$license")" ]] ||
    fail "a line of the licence does not end in CR LF"
tr -d '\r' <"$license" | cmp -s - "$source_dir/LICENSE" || fail "LICENSE.txt is not the repository's LICENSE"

bash "$source_dir/packaging/windows/make_icon.sh" "$work/icon.ico"
cmp -s "$work/icon.ico" "$source_dir/packaging/windows/tolvandrick.ico" ||
    fail "packaging/windows/tolvandrick.ico is not what make_icon.sh draws: run it and commit"
echo "PASS: release (two clean builds alike, $(stat -c %s "$first/tolvandrick.exe") bytes; $listed)"
