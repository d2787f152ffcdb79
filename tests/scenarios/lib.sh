# shellcheck shell=bash
# shellcheck disable=SC2034  # the scenarios and the backends read what is set here
# The scenario layer: the program driven as a user drives it, in an 80x22 tmux pane, on either
# build. run.sh loads this file, one backend (backends/native.sh: the native build with the
# stand-in interpreter; backends/wine.sh: the Windows build under Wine) and then the scenario,
# which is written once against the words of words/, one file for each concern, loaded below.
# README.md in this folder is the reference.
#
# Every failed check ends the scenario with status 1 and a report naming the scenario, the
# backend, what was expected and what was there: the screen with its cursor and title, the exit
# status, and the working folder.

set -uo pipefail

SCENARIOS_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
COLUMNS_WANTED=80
ROWS_WANTED=22

ROOT=""             # the scenario's own temporary folder
INSTANCE=first      # the copy of the program the words below act on
INSTANCES=()        # every copy started so far
SHOWN_BEFORE=""     # the text the pane shows before the program starts (shown_before_start)
TITLE_BEFORE=""     # and the window title it has then
EXPECTED_SHOWN=""   # the screen a failed screen check expected, for the report
EXIT_STATUS=""      # set by wait_exit
SHOWN=""            # set by wait_for_any

# The words, by concern; each file of words/ uses the others freely.
# shellcheck source=words/failures.sh
source "$SCENARIOS_DIR/words/failures.sh"
# shellcheck source=words/where.sh
source "$SCENARIOS_DIR/words/where.sh"
# shellcheck source=words/program.sh
source "$SCENARIOS_DIR/words/program.sh"
# shellcheck source=words/interruptions.sh
source "$SCENARIOS_DIR/words/interruptions.sh"
# shellcheck source=words/keys.sh
source "$SCENARIOS_DIR/words/keys.sh"
# shellcheck source=words/screen.sh
source "$SCENARIOS_DIR/words/screen.sh"
# shellcheck source=words/files.sh
source "$SCENARIOS_DIR/words/files.sh"
# shellcheck source=words/other_programs.sh
source "$SCENARIOS_DIR/words/other_programs.sh"
# shellcheck source=words/program_screens.sh
source "$SCENARIOS_DIR/words/program_screens.sh"
