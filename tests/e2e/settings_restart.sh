#!/bin/sh
# Settings chosen on the settings screen survive a restart through the configuration file, and
# the file holds them under the options' names.
# Usage: settings_restart.sh PATROLMECH SCENARIO_DIR WORK_DIR
set -eu
game=$1 scenarios=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
echo '{"channel": "OPPO"}' > "$work/config.json"
"$game" --headless --config "$work/config.json" --data-dir "$work/data" \
  --scenario "$scenarios/settings_first_run.scn" > /dev/null
grep -q '"control-scheme": "tilt"' "$work/config.json"
grep -q '"volume": "90"' "$work/config.json"
grep -q '"detail": "low"' "$work/config.json"
grep -q '"channel": "OPPO"' "$work/config.json"
"$game" --headless --config "$work/config.json" --data-dir "$work/data" \
  --scenario "$scenarios/settings_second_run.scn" > /dev/null
grep -q '"control-scheme": "wheel"' "$work/config.json"
