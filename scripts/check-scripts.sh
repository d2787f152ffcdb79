#!/usr/bin/env bash
# Every shell script of the repository, new ones included, through shellcheck (with the sources
# they read, and the repository's .shellcheckrc).
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/repository-files.sh
source scripts/repository-files.sh

scripts=()
mapfile -d '' scripts < <(repository_files '*.sh' .ci/run)
[ ${#scripts[@]} -gt 0 ] || { echo "check-scripts: no shell script found" >&2; exit 1; }
printf '%s\0' "${scripts[@]}" | xargs -0 -n 1 -P "$(nproc 2>/dev/null || echo 2)" shellcheck -x
