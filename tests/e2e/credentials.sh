#!/bin/sh
# The mediation credentials given on the command line reach the SDK but never the transcript,
# the log or the error channel. Usage: credentials.sh PATROLMECH WORK_DIR
set -eu
game=$1 work=$2
rm -rf "$work" && mkdir -p "$work"
printf 'start\nwait 2\nexpect count mediation set-credentials 1\nexpect count mediation initialise 1\n' > "$work/menu.scn"
"$game" --headless --data-dir "$work/data" --mediation-app-id Zq7AppIdSecret --mediation-client-key Zq7KeySecret \
  --scenario "$work/menu.scn" > "$work/out" 2>&1 || { cat "$work/out" >&2; exit 1; }
if grep -q "Zq7" "$work/out"; then
  echo "FAILED: a credential was written out:" >&2
  grep "Zq7" "$work/out" >&2
  exit 1
fi
