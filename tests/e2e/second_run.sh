#!/bin/sh
# Progress survives a second run of the program on the same data directory.
# Usage: second_run.sh PATROLMECH SCENARIO_DIR DATA_DIR
set -eu
game=$1 scenarios=$2 data=$3
rm -rf "$data"
"$game" --headless --data-dir "$data" --scenario "$scenarios/progress_first_run.scn" > /dev/null
"$game" --headless --data-dir "$data" --scenario "$scenarios/progress_second_run.scn"
