#!/usr/bin/env bash
# Every C++ source of the repository, new ones included, as clang-format would write it
# (the repository's .clang-format): a finding names the file and the line.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/repository-files.sh
source scripts/repository-files.sh

sources=()
mapfile -d '' sources < <(repository_files '*.cpp' '*.h')
[ ${#sources[@]} -gt 0 ] || { echo "check-formatting: no C++ source found" >&2; exit 1; }
printf '%s\0' "${sources[@]}" | xargs -0 -n 40 -P "$(nproc 2>/dev/null || echo 2)" \
    clang-format --dry-run -Werror
