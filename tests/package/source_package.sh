#!/usr/bin/env bash
# The Debian source package as a maintainer meets it, on a fresh copy of this tree: debian/
# holds control, rules, source/format, copyright, changelog, watch (the project's placeholder
# address) and tests/control; `dpkg-buildpackage -us -uc -b` builds it offline; every compile
# command of the build carries the hardening of dpkg-buildflags (stack protector,
# _FORTIFY_SOURCE) and every link BIND_NOW, which the program shows; the package names the code
# linked in statically; lintian --pedantic finds no error and no warning in what was built; and
# its autopkgtest runs its scenarios against the programs of the package.
set -euo pipefail
# The tools' words are read in the C locale.
export LC_ALL=C
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d "${TMPDIR:-/tmp}/tolvandrick-source-package.XXXXXX")"
# lintian's and the scenarios' temporary files go with the test's.
export TMPDIR="$work"
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: source package: $*" >&2
    exit 1
}

for tool in dpkg-buildpackage dh lintian git tmux; do
    command -v "$tool" >/dev/null ||
        fail "$tool is not installed (scripts/install-test-deps.sh installs what the test needs)"
done

version="$(sed -n '1s/^tolvandrick (\([^)]*\)) .*/\1/p' "$source_dir/debian/changelog")"
[[ -n "$version" ]] || fail "debian/changelog does not begin with an entry of tolvandrick"
tree="$work/tolvandrick-$version"
mkdir -p "$tree"
while IFS= read -r -d '' file; do
    if [[ -f "$source_dir/$file" ]]; then printf '%s\0' "$file"; fi
done < <(git -C "$source_dir" ls-files -z --cached --others --exclude-standard) |
    (cd "$source_dir" && xargs -0 cp --parents -t "$tree")

for file in control rules source/format copyright changelog watch tests/control; do
    [[ -f "$tree/debian/$file" ]] || fail "debian/$file is missing"
done
[[ -x "$tree/debian/rules" ]] || fail "debian/rules is not executable"
grep -q 'https://tolvandrick.example/' "$tree/debian/watch" ||
    fail "debian/watch does not name the project's address"
grep -q '^Build-Depends:.*debhelper-compat' "$tree/debian/control" ||
    fail "debian/control names no debhelper compatibility level in Build-Depends"

# The musl runtime of the machine's other builds, where there is one, spares this build its own.
cache="${XDG_CACHE_HOME:-${HOME:-/nonexistent}/.cache}/tolvandrick/musl-runtime"
[[ -d "$cache" && "$cache" != *[[:space:]]* ]] || cache=""
log="$work/build.log"
if ! (cd "$tree" && TOLVANDRICK_MUSL_CACHE="$cache" dpkg-buildpackage -us -uc -b) >"$log" 2>&1; then
    tail -40 "$log" >&2
    fail "dpkg-buildpackage -us -uc -b failed"
fi
deb="$work/tolvandrick_${version}_$(dpkg --print-architecture).deb"
changes="${deb%.deb}.changes"
[[ -f "$deb" && -f "$changes" ]] || fail "the build made no $deb and $changes: $(ls "$work")"

# The hardening of dpkg-buildflags reached every compile and link command.
build="$(find "$tree" -maxdepth 1 -type d -name 'obj-*' | head -n 1)"
[[ -f "$build/compile_commands.json" ]] || fail "no compile commands in the build folder $build"
commands="$(grep -c '"command":' "$build/compile_commands.json")"
[[ "$commands" -gt 0 ]] || fail "the build compiled nothing"
for flag in -fstack-protector-strong -D_FORTIFY_SOURCE=2; do
    without="$(grep '"command":' "$build/compile_commands.json" | grep -cv -- "$flag" || true)"
    [[ "$without" == 0 ]] || fail "$without of $commands compile commands lack $flag"
done
without="$(grep '^  LINK_FLAGS = ' "$build/build.ninja" | grep -cv -- '-Wl,-z,now' || true)"
[[ "$without" == 0 ]] || fail "$without links lack -Wl,-z,now"
mkdir "$work/unpacked"
dpkg-deb -x "$deb" "$work/unpacked"
[[ "$(readelf -d "$work/unpacked/usr/bin/tolvandrick")" == *BIND_NOW* ]] ||
    fail "the program is not bound at its start (no BIND_NOW)"
for program in tolvandrick tolvandrick-cmd; do
    [[ "$(nm "$build/$program")" == *" __stack_chk_fail"$'\n'* ]] ||
        fail "$program holds no stack protector"
done

for field in Built-Using Static-Built-Using; do
    [[ "$(dpkg-deb -f "$deb" "$field")" == *"glibc (= "* ]] ||
        fail "the package's $field does not name glibc: $(dpkg-deb -f "$deb" "$field")"
done
[[ "$(dpkg-deb -f "$deb" Static-Built-Using)" == *"musl (= "* ]] ||
    fail "the package's Static-Built-Using does not name musl, which its stand-in is linked with"

report="$work/lintian.txt"
lintian --pedantic --fail-on none --show-overrides "$changes" >"$report" 2>&1 ||
    fail "lintian did not run: $(cat "$report")"
echo "--- lintian --pedantic --show-overrides ---"
grep -v '^N: ' "$report" || true
! grep -qE '^[EW]: ' "$report" || fail "lintian finds errors or warnings in what the build made"

# The autopkgtest's test, as autopkgtest runs it from the source tree, against the package's
# programs unpacked.
grep -qx 'Tests: scenarios' "$tree/debian/tests/control" || fail "debian/tests/control names no test"
if ! (cd "$tree" && TOLVANDRICK_PROGRAM="$work/unpacked/usr/bin/tolvandrick" \
    sh debian/tests/scenarios) >"$work/autopkgtest.log" 2>&1; then
    tail -40 "$work/autopkgtest.log" >&2
    fail "the autopkgtest's scenarios failed"
fi
grep '^PASS' "$work/autopkgtest.log"
echo "PASS: source package (dpkg-buildpackage -b hardened, clean for lintian, its autopkgtest passes)"
