#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# Runs one scenario on one backend.
# Usage: run.sh BACKEND SCENARIO [ARGUMENT...]
#   BACKEND    native (the native build in tmux) or wine (the Windows build under Wine in tmux)
#   SCENARIO   a scenario of this folder by name (startup_menu), or the path of a scenario file;
#              the arguments are its own
# SCENARIO_KEEP=1 keeps the scenario's folder (the drive, the prefix, the panes' records).
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=lib.sh
source "$here/lib.sh"

BACKEND="${1:-}"
script="${2:-}"
SCENARIO="$(basename "${script:-?}" .sh)"
[[ $# -ge 2 ]] || setup_fail "usage: run.sh native|wine SCENARIO [ARGUMENT...]"
shift 2
[[ "$script" == */* || "$script" == *.sh ]] || script="$here/$script.sh"
[[ -f "$script" ]] || setup_fail "no scenario $script"
script="$(cd "$(dirname "$script")" && pwd)/$(basename "$script")"
# Sourced, a scenario that does not parse would stop at the fault and still pass.
bash -n "$script" || setup_fail "the scenario $script does not parse"
[[ "$BACKEND" == native || "$BACKEND" == wine ]] || setup_fail "no backend $BACKEND (native or wine)"

# The declaration CMake reads too: a scenario for one backend is not run on the other.
declared="$(grep -m 1 -E '^scenario_only +' "$script")"
if [[ -n "$declared" && "$declared" != "scenario_only $BACKEND "* ]]; then
    setup_fail "this scenario does not run on $BACKEND: $declared"
fi

# shellcheck source=backends/native.sh
# shellcheck source=backends/wine.sh
source "$here/backends/$BACKEND.sh"

CLEANUPS=()
# at_exit COMMAND...: runs when the scenario ends, whichever way, before its folder goes.
at_exit() { CLEANUPS+=("$(printf '%q ' "$@")"); }

scenario_cleanup() {
    local status=$? command
    if [[ -S "$ROOT/tmux.sock" ]]; then
        for INSTANCE in "${INSTANCES[@]}"; do stop; done
        tmux_cmd kill-server 2>/dev/null
    fi
    for command in "${CLEANUPS[@]}"; do eval "$command" 2>/dev/null; done
    backend_cleanup
    if [[ -n "${SCENARIO_KEEP:-}" ]]; then
        echo "the scenario's folder stays: $ROOT" >&2
    else
        chmod -R u+rwX "$ROOT" 2>/dev/null
        rm -rf "$ROOT"
    fi
    exit "$status"
}

ROOT="$(mktemp -d "${TMPDIR:-/tmp}/tolvandrick-$SCENARIO-$BACKEND.XXXXXX")" ||
    setup_fail "cannot make a temporary folder"
trap scenario_cleanup EXIT
printf '%s\n' 'set -g status off' 'set -g remain-on-exit on' 'set -g default-shell /bin/sh' \
    'set -g history-limit 100' >"$ROOT/tmux.conf"
SCRATCH="$ROOT/scratch"
mkdir -p "$SCRATCH"
backend_prepare
# shellcheck disable=SC2034  # read by the scenarios
DATA_DIR="$PROFILE/Application Data/Vantoq/Tolvandrick"
began=$SECONDS

# A scenario writes only inside its own folder: each folder it names lies there, and it runs in
# its working folder, so that a path it gives relative lands there too.
for folder in WORK DRIVE PROFILE SCRATCH DATA_DIR; do
    [[ "${!folder:-}" == "$ROOT"/* ]] ||
        setup_fail "$folder (${!folder:-unset}) is not a folder of the scenario's own, in $ROOT"
done
cd "$WORK" || setup_fail "cannot enter the working folder $WORK"

# shellcheck source=/dev/null
source "$script" "$@"
echo "PASS: $SCENARIO on $BACKEND ($((SECONDS - began)) s)"
