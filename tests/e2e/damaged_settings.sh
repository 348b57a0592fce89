#!/bin/sh
# A settings file that is not a database: set aside, reported, and the game starts from first run.
# Usage: damaged_settings.sh PATROLMECH SCENARIO DATA_DIR
set -eu
game=$1 scenario=$2 data=$3
rm -rf "$data" && mkdir -p "$data"
printf 'UnlockLevels=10 -- not a database at all\n' > "$data/settings.sqlite"
"$game" --headless --data-dir "$data" --scenario "$scenario" 2> "$data/stderr.txt"
grep -q "damaged" "$data/stderr.txt" || { echo "the damaged file was not reported"; exit 1; }
ls "$data" | grep -q '^settings.sqlite.damaged-' || { echo "the damaged file was not set aside"; exit 1; }
