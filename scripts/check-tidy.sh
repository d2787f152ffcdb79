#!/usr/bin/env bash
# clang-tidy, with the checks of .clang-tidy and every finding an error, over the compile
# commands of the three builds the test command makes, each configured beforehand: the native
# build's (src, tests, bench), the Windows build's (src, read by clang for the MinGW-w64 target
# with that compiler's own C++ headers), and the fuzz build's (the fuzz targets; their sources of
# src are the native build's). A finding is shown with its file and line, and fails the check.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc 2>/dev/null || echo 2)

for build in native windows fuzz; do
    [ -f "build/$build/compile_commands.json" ] || {
        echo "check-tidy: build/$build is not configured (cmake --preset $build)" >&2
        exit 1
    }
done

# The sources of a build's compile commands below the folders given, one a line.
compiled() {
    local build=$1 folders=$2
    sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "build/$build/compile_commands.json" |
        grep -E "^$root/($folders)/" | LC_ALL=C sort -u
}

# clang-tidy on each file, a few at a time; what one file gives is shown whole.
# shellcheck disable=SC2016  # the script of each bash -c expands its own arguments
tidy() {
    local build=$1
    shift
    xargs -d '\n' -n 1 -P "$jobs" bash -c '
        build=$1 file=$2
        shift 2
        said=$(clang-tidy --quiet -p "build/$build" "$@" "$file" 2>&1) && exit 0
        grep -Ev "^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$" <<<"$said"
        exit 1' _ "$build" "$@"
}

# clang reads the MinGW-w64 compiler's commands as that compiler does: for its target, with its
# C++ library's headers and the C headers of the target, clang's own in place of GCC's. The
# compiler lists its folders under headings in the C locale's words.
windows_arguments() {
    local compiler gcc_include folder
    compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' build/windows/CMakeCache.txt)
    gcc_include=$("$compiler" -print-file-name=include)
    echo "--extra-arg-before=--target=$("$compiler" -dumpmachine)"
    echo "--extra-arg=-nostdinc"
    while read -r folder; do
        case "$folder" in
            "$gcc_include") echo "--extra-arg=-isystem$(clang++ -print-resource-dir)/include" ;;
            "$gcc_include-fixed") ;;
            *) echo "--extra-arg=-isystem$folder" ;;
        esac
    done < <(LC_ALL=C "$compiler" -xc++ -E -v /dev/null 2>&1 |
        sed -n '/^#include <...> search starts here:$/,/^End of search list\.$/s/^ //p')
}

status=0
compiled native 'src|tests|bench' | tidy native || status=1
mapfile -t windows < <(windows_arguments)
compiled windows 'src' | tidy windows "${windows[@]}" || status=1
compiled fuzz 'fuzz' | tidy fuzz || status=1
exit $status
