#!/usr/bin/env bash
# Without a terminal on standard input the program says so and ends at once.
. "${BASH_SOURCE[0]%/*}/lib.sh" || exit 1
e2e_init "$1"

output=$(cd "$E2E_WORK" && timeout 10 "$E2E_PROGRAM" </dev/null 2>&1)
status=$?
[ "$status" -ne 124 ] || e2e_fail "the program waited for a terminal"
[ "$status" -ne 0 ] || e2e_fail "the program reported success"
e2e_expect_eq "message" "$output" \
    "tolvandrick: standard input is not a terminal; run it in a terminal window"
e2e_expect_eq "files made" "$(ls -A "$E2E_WORK")" ""
e2e_pass "standard input not a terminal"
