#!/usr/bin/env bash
# The native build as the README gives it to a user and a packager, on fresh copies of this tree
# made under a group-writable umask (002, common on desktops): the "program" preset, which builds
# no test, configures, builds and installs the program, its stand-in interpreter, the manual page,
# the copyright and the changelog into a prefix, and through DESTDIR into a staging folder; a
# second copy at another path, one with blanks and Chinese characters, built later, makes the same
# .deb byte for byte (its entries' times the changelog's, no build time in the ar, tar and gzip
# headers, the manual page and changelog compressed with no name and no time); and that .deb has
# directories of mode 0755, names the code linked into it statically, and has no error and no
# warning from lintian --pedantic (its overrides say why both programs are linked whole).
set -euo pipefail
# The tools' words are read in the C locale.
export LC_ALL=C
umask 002
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d "${TMPDIR:-/tmp}/tolvandrick-package.XXXXXX")"
# lintian's own temporary files go with the test's.
export TMPDIR="$work"
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: package: $*" >&2
    exit 1
}

command -v lintian >/dev/null ||
    fail "lintian is not installed (apt-get install lintian; scripts/install-test-deps.sh does)"
command -v git >/dev/null || fail "git is needed to copy the tree"

# copy_tree FOLDER: the tree's files as a checkout has them, without its build folders.
copy_tree() {
    local file
    mkdir -p "$1"
    while IFS= read -r -d '' file; do
        if [[ -f "$source_dir/$file" ]]; then printf '%s\0' "$file"; fi
    done < <(git -C "$source_dir" ls-files -z --cached --others --exclude-standard) |
        (cd "$source_dir" && xargs -0 cp --parents -t "$1")
    [[ -f "$1/CMakePresets.json" ]] || fail "could not copy the tree into $1"
}

# in_tree FOLDER COMMAND...: COMMAND in FOLDER, its output kept in FOLDER.log.
in_tree() {
    local folder="$1"
    shift
    if ! (cd "$folder" && "$@") >>"$folder.log" 2>&1; then
        tail -30 "$folder.log" >&2
        fail "in $folder: $* failed"
    fi
}

first="$work/first"
copy_tree "$first"
in_tree "$first" cmake --preset program
in_tree "$first" cmake --build --preset program
[[ ! -e "$first/build/program/tests" ]] || fail "the program preset built the tests"

installed=(bin/tolvandrick libexec/tolvandrick/tolvandrick-cmd share/man/man1/tolvandrick.1.gz
    share/doc/tolvandrick/copyright share/doc/tolvandrick/changelog.gz)
# expect_installed ROOT: every file of an installation under ROOT.
expect_installed() {
    local path
    for path in "${installed[@]}"; do
        [[ -f "$1/$path" ]] || fail "the installation in $1 has no $path: $(cd "$1" && find . -type f)"
    done
}

# The user's route, into a prefix of their own.
in_tree "$first" cmake --install build/program --prefix "$work/prefix"
expect_installed "$work/prefix"
"$work/prefix/bin/tolvandrick" --version >/dev/null </dev/null ||
    fail "the installed program does not answer --version"
zcat "$work/prefix/share/man/man1/tolvandrick.1.gz" | grep -q '^\.SH REPORTING BUGS' ||
    fail "the manual page has no REPORTING BUGS"
zcat "$work/prefix/share/man/man1/tolvandrick.1.gz" | grep -q '^\.SH COPYRIGHT' ||
    fail "the manual page has no COPYRIGHT"
th="$(zcat "$work/prefix/share/man/man1/tolvandrick.1.gz" | grep '^\.TH ')"
[[ "$th" =~ \"20[0-9][0-9]-[01][0-9]-[0-3][0-9]\" ]] || fail "the manual page has no date: $th"

# The packager's: the tree under DESTDIR as it is to stand under /usr.
(cd "$first" && DESTDIR="$work/staging" cmake --install build/program --prefix /usr) \
    >>"$first.log" 2>&1 || fail "the install into DESTDIR failed"
expect_installed "$work/staging/usr"
[[ ! -e "$work/staging/usr/share/lintian" ]] || fail "the lintian overrides are not the package's alone"

# gzip_header FILE: the flags, time and compression level of a gzip file, as hex bytes.
gzip_header() { od -An -tx1 -j3 -N6 "$1" | tr -d ' \n'; }

second="$work/第二 棵树 at a longer path"
sleep 1.1  # another second for a time that would slip into the files
copy_tree "$second"
touch "$second/doc/tolvandrick.1.in" "$second/debian/changelog"
in_tree "$second" cmake --preset program
in_tree "$second" cmake --build --preset program
for document in tolvandrick.1.gz changelog.gz; do
    one="$first/build/program/doc/$document"
    other="$second/build/program/doc/$document"
    cmp -s "$one" "$other" || fail "two builds of $document differ"
    # No name, no time, the best compression: flags 0, time 0, extra flags 2.
    [[ "$(gzip_header "$one")" == 000000000002 ]] ||
        fail "$document has the gzip header $(gzip_header "$one") (flags, time, extra flags)"
done

# make_deb TREE FOLDER: the .deb that CPack makes of TREE's program build, into FOLDER.
make_deb() {
    in_tree "$1" cpack --config build/program/CPackConfig.cmake -B "$2"
    deb="$(find "$2" -maxdepth 1 -name 'tolvandrick_*.deb')"
    [[ -f "$deb" ]] || fail "cpack made no .deb in $2"
}
make_deb "$first" "$work/deb"
first_deb="$deb"
make_deb "$second" "$work/deb-of-the-second-tree"
cmp -s "$first_deb" "$deb" ||
    fail "the .debs of two trees differ: $(cmp "$first_deb" "$deb"; mkdir "$work/one" "$work/other"
        (cd "$work/one" && ar x "$first_deb") && (cd "$work/other" && ar x "$deb") &&
        cmp -l "$work"/{one,other}/control.tar.gz | head -3; cmp "$work"/{one,other}/data.tar.*)"
deb="$first_deb"

dpkg-deb -c "$deb" >"$work/listing"
awk '{ print $6 }' "$work/listing" >"$work/contents"
for path in "${installed[@]}" share/lintian/overrides/tolvandrick; do
    grep -qxF "./usr/$path" "$work/contents" || fail "the .deb lacks /usr/$path"
done
! grep -v '^drwxr-xr-x root/root ' "$work/listing" | grep -q '^d' ||
    fail "a directory of the .deb is not 0755 root/root: $(grep '^d' "$work/listing" | grep -v '^drwxr-xr-x')"
# Its entries carry the time of the changelog's latest entry.
release_day="$(sed -n 's/^ -- .*>  [A-Z][a-z][a-z], \([0-9]*\) \([A-Z][a-z][a-z]\) \([0-9]*\) .*/\1 \2 \3/p' \
    "$source_dir/debian/changelog" | head -n 1)"
entry_day="$(date -u -d "$(awk 'NR == 1 { print $4, $5 }' "$work/listing") UTC" '+%-d %b %Y')"
[[ "$entry_day" == "$release_day" ]] ||
    fail "the .deb's entries are of $entry_day, the changelog's latest entry of $release_day"
# What the two programs hold of other packages, by source package and version.
for field in Built-Using Static-Built-Using; do
    value="$(dpkg-deb -f "$deb" "$field")"
    [[ "$value" =~ ^[a-z0-9.+-]+\ \(=\ [^\)]+\)(,\ [a-z0-9.+-]+\ \(=\ [^\)]+\))*$ ]] ||
        fail "the .deb's $field is \"$value\""
    [[ "$value" == *"glibc (= "* ]] || fail "the .deb's $field does not name glibc: $value"
done
static="$(dpkg-deb -f "$deb" Static-Built-Using)"
[[ "$static" == *"gcc-"* ]] || fail "Static-Built-Using does not name the compiler's libraries: $static"
# glibc's start has _IO_stdin_used, musl's not.
if [[ "$(nm "$first/build/program/tolvandrick-cmd")" != *" _IO_stdin_used"$'\n'* ]]; then
    [[ "$static" == *"musl (= "* ]] || fail "the stand-in is linked with musl, which Static-Built-Using does not name"
fi
for licence in "License: Expat" "License: LGPL-2.1+" "License: GPL-3+ with GCC-exception-3.1"; do
    grep -qxF "$licence" "$source_dir/debian/copyright" || fail "the copyright has no \"$licence\""
done

report="$work/lintian.txt"
# The overridden tags shown too (O:), so the verdict is read from the tags it prints.
lintian --pedantic --fail-on none --show-overrides "$deb" >"$report" 2>&1 ||
    fail "lintian did not run: $(cat "$report")"
echo "--- lintian --pedantic --show-overrides ---"
grep -v '^N: ' "$report" || true
! grep -qE '^[EW]: ' "$report" || fail "lintian finds errors or warnings in the .deb"
echo "PASS: package (installed into a prefix and DESTDIR, the .deb alike from two trees under umask 002, clean for lintian)"
