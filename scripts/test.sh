#!/usr/bin/env bash
# The whole test run: installs what is missing; checks the sources (the formatting of every C++
# source, every shell script, the include layering, and clang-tidy over the native, Windows and
# fuzz builds); builds the native and the Windows program and its package, and runs every test
# (unit, flow, stand-in interpreter, tmux scenarios, Wine scenarios under three locales, the
# Windows release); then the unit and flow tests once more under AddressSanitizer and
# UndefinedBehaviorSanitizer, and a short run of the fuzz targets. Every build treats a warning
# as an error.
# A finding of the source checks, or a failed test, fails the run at its end, so that one run
# tells all there is: the quick checks' at once, clang-tidy's, which runs beside the tests,
# after them.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-test-deps.sh

jobs=$(nproc 2>/dev/null || echo 2)
findings=()

# The checks of the quick loop (label "check"): formatting, shell scripts, include layering.
cmake --preset native
ctest --preset native -L check -j "$jobs" || findings+=("the source checks (ctest -L check)")

cmake --build --preset native -j "$jobs"
cmake --preset windows
cmake --build --preset windows -j "$jobs"
# The release a Windows user downloads: build/windows/tolvandrick-<version>-win64.zip.
cmake --build --preset windows --target package
# clang-tidy reads the compile commands of the three builds; the fuzz build's are made here. It
# runs beside the tests, at a lower priority: the terminal and Wine scenarios mostly wait for the
# screens they expect, and leave the processors to it. What it finds is shown once the tests
# are done.
cmake --preset fuzz >/dev/null
tidy_log=$(mktemp "${TMPDIR:-/tmp}/tolvandrick-tidy.XXXXXX")
nice -n 10 bash scripts/check-tidy.sh >"$tidy_log" 2>&1 &
tidy=$!

# The terminal scenarios each hold a tmux session; a few at a time keeps them from starving. The
# longest tests (the packages, each building the program afresh; the Wine scenarios) start first.
tests_passed=true
ctest --preset native -LE check -j "$(( jobs < 8 ? jobs : 8 ))" --timeout 600 || tests_passed=false

wait "$tidy" || findings+=("clang-tidy (scripts/check-tidy.sh)")
cat "$tidy_log"
rm -f "$tidy_log"
$tests_passed || findings+=("the tests (ctest --preset native)")

# The terminal and Wine scenarios ran above; under the sanitizers the unit, flow and stand-in
# tests run again. The packaging and release tests hold no code of the sanitized build.
cmake --preset asan
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs" -LE 'scenario|wine|diff|check|release|build' --timeout 600 ||
    findings+=("the sanitized tests (ctest --preset asan)")

bash fuzz/run.sh 20 || findings+=("the fuzz targets (fuzz/run.sh)")

if [ ${#findings[@]} -gt 0 ]; then
    printf 'test.sh: %s failed (see above)\n' "${findings[@]}" >&2
    exit 1
fi
