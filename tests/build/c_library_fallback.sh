#!/usr/bin/env bash
# Where musl cannot be had, the configure says so and the stand-in interpreter is linked whole
# with glibc, as before, and runs; asked for musl (TOLVANDRICK_C_LIBRARY=musl), the configure
# stops and says why. musl is made missing by pointing the build at specs that are not there.
#
# Usage: c_library_fallback.sh SOURCE_FOLDER WORK_FOLDER
set -euo pipefail
# The tools' words are read in the C locale.
export LC_ALL=C
source_folder=$1
work=$2
# The log's words on one line: CMake wraps its messages.
said() { tr '\n' ' ' <"$1" | tr -s ' ' | grep -qF "$2"; }
fail() {
    echo "c_library_fallback: $1" >&2
    [ -z "${2:-}" ] || cat "$2" >&2
    exit 1
}

rm -rf "$work"
mkdir -p "$work"
absent="$work/no-musl/musl-gcc.specs"

log="$work/configure.log"
cmake -S "$source_folder" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTOLVANDRICK_TESTS=OFF -DTOLVANDRICK_MUSL_SPECS="$absent" >"$log" 2>&1 ||
    fail "the configure failed" "$log"
said "$log" "linked whole with glibc, not musl: there is no $absent" ||
    fail "the configure did not say that musl is missing" "$log"

cmake --build "$work/build" --target tolvandrick-cmd -j 4 >"$work/build.log" 2>&1 ||
    fail "the stand-in did not build with glibc" "$work/build.log"
stand_in="$work/build/tolvandrick-cmd"
headers=$(readelf --program-headers "$stand_in")
[[ "$headers" != *INTERP* ]] || fail "the stand-in is not linked whole"
symbols=$(nm "$stand_in")
[[ "$symbols" == *" _IO_stdin_used"* ]] || fail "the stand-in has not glibc's start"

mkdir -p "$work/run"
printf '@echo off\r\nmd "made"\r\ndel Open.bat\r\n' >"$work/run/Open.bat"
(cd "$work/run" && "$stand_in" Open.bat >/dev/null 2>&1) || true
if [ ! -d "$work/run/made" ] || [ -e "$work/run/Open.bat" ]; then
    fail "the stand-in linked with glibc did not run its batch file"
fi

log="$work/strict.log"
if cmake -S "$source_folder" -B "$work/strict" -G Ninja -DTOLVANDRICK_TESTS=OFF \
    -DTOLVANDRICK_C_LIBRARY=musl -DTOLVANDRICK_MUSL_SPECS="$absent" >"$log" 2>&1; then
    fail "asked for musl where there is none, the configure went on" "$log"
fi
said "$log" "TOLVANDRICK_C_LIBRARY is musl, but there is no $absent" ||
    fail "the configure did not say why it stopped" "$log"
rm -rf "$work"
echo "c_library_fallback: glibc where musl is missing, said at configure time"
