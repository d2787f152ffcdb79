#!/usr/bin/env bash
# Builds the fuzz targets and runs them all at once, each for a bounded time:
#   fuzz/run.sh [SECONDS]    (60 s each unless given)
# Each target starts from its committed seeds (fuzz/corpus/<target>) and from what earlier runs
# on this machine kept (build/fuzz/corpus/<target>). A crash, a leak, a sanitizer report, a
# broken invariant or an input that hangs fails the run; the input is left in
# build/fuzz/findings/<target>/ and the target's log in build/fuzz/<target>.log.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
targets=(code_file listing key_parser batch_line file_record)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
# Every seed once, before any time is spent on new inputs.
ctest --preset fuzz

declare -A pids
for target in "${targets[@]}"; do
    mkdir -p "build/fuzz/corpus/$target" "build/fuzz/findings/$target"
    "build/fuzz/fuzz/${target}_fuzzer" -max_total_time="$seconds" -timeout=10 \
        -print_final_stats=1 -artifact_prefix="build/fuzz/findings/$target/" \
        "build/fuzz/corpus/$target" "fuzz/corpus/$target" >"build/fuzz/$target.log" 2>&1 &
    pids[$target]=$!
done

failed=0
for target in "${targets[@]}"; do
    status=0
    wait "${pids[$target]}" || status=$?
    log=build/fuzz/$target.log
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    corpus=$(find "build/fuzz/corpus/$target" -type f | wc -l)
    if [ "$status" -eq 0 ]; then
        echo "fuzz $target: ${execs:-?} inputs in ${seconds} s, no finding ($corpus kept)"
    else
        failed=1
        echo "fuzz $target: FAILED (status $status) after ${execs:-?} inputs; see $log" >&2
        grep -E 'invariant broken|ERROR: |runtime error|SUMMARY' "$log" | head -5 >&2 || true
        ls "build/fuzz/findings/$target" >&2
    fi
done
exit "$failed"
