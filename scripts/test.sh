#!/usr/bin/env bash
# The whole test run: installs what is missing; checks the formatting of every C++ source and
# every shell script; builds the native and the Windows program and its package, and runs every
# test (unit, flow, stand-in interpreter, tmux scenarios, Wine scenarios under three locales, the
# Windows release); then the unit and flow tests once more under AddressSanitizer and
# UndefinedBehaviorSanitizer, and a short run of the fuzz targets.
# A finding of the source checks is shown at once and fails the run at its end, so that one run
# tells all there is.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-test-deps.sh

jobs=$(nproc 2>/dev/null || echo 2)

# The files of the repository that match the patterns, new ones included (NUL-separated).
repository_files() {
    local file
    while IFS= read -r -d '' file; do
        [ -f "$file" ] && printf '%s\0' "$file"
    done < <(git ls-files -z --cached --others --exclude-standard -- "$@")
}

check_formatting() {
    local sources=()
    mapfile -d '' sources < <(repository_files '*.cpp' '*.h')
    [ ${#sources[@]} -gt 0 ] || { echo "test.sh: no C++ source found" >&2; return 1; }
    clang-format --dry-run -Werror "${sources[@]}"
}

check_scripts() {
    local scripts=()
    mapfile -d '' scripts < <(repository_files '*.sh' .ci/run)
    [ ${#scripts[@]} -gt 0 ] || { echo "test.sh: no shell script found" >&2; return 1; }
    shellcheck -x "${scripts[@]}"
}

findings=()
check_formatting || findings+=("formatting (clang-format --dry-run -Werror)")
check_scripts || findings+=("shell scripts (shellcheck -x)")

cmake --preset native
cmake --build --preset native -j "$jobs"
cmake --preset windows
cmake --build --preset windows -j "$jobs"
# The release a Windows user downloads: build/windows/tolvandrick-<version>-win64.zip.
cmake --build --preset windows --target package

# The terminal scenarios each hold a tmux session; a few at a time keeps them from starving.
ctest --preset native -j "$(( jobs < 8 ? jobs : 8 ))" --timeout 600

# The terminal and Wine scenarios ran above; under the sanitizers the rest runs again.
cmake --preset asan
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs" -LE 'scenario|wine|diff' --timeout 600

bash fuzz/run.sh 20

if [ ${#findings[@]} -gt 0 ]; then
    printf 'test.sh: the checks of %s failed (see above)\n' "${findings[@]}" >&2
    exit 1
fi
