# shellcheck shell=bash
# shellcheck source-path=SCRIPTDIR
# One side of the differential test: builds CASE of cases.sh and records the result in OUT.screen,
# OUT.status and OUT.tree (see case.sh). Run by differential.sh as run.sh BACKEND diff/side.sh
# CASE OUT.
# shellcheck disable=SC2034  # names the case in reports
SCENARIO="diff.$1"
# shellcheck source=case.sh
source "$SCENARIOS_DIR/diff/case.sh"
lay_out_case "$1"
run_case "$1" "$2"
