# shellcheck shell=bash
# A code file of 100,000,000 bytes, whose size takes 11 characters in the listing: wider than
# the field Wine's dir writes sizes in, so the name stands a column further right. The copy is
# found and built. (The outline ends at its Ctrl-Z; the rest of the file is zeros, a sparse file
# on the scenario's disk.)

printf 'Big\r\n\tInside\r\n\x1a' >"$DRIVE/big.txt"
truncate -s 100000000 "$DRIVE/big.txt" || setup_fail "cannot make a file of 100,000,000 bytes"
start_at_menu
build_from '..\big.txt'
expect_build_done
leave
expect_folders Big Inside
expect_missing big.txt
