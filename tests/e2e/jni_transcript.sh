#!/bin/sh
# With the Java host, standard output is the JSON transcript alone, the host's calls are in it as
# "host" events, and the Java host's own lines go to standard error.
# Usage: jni_transcript.sh PATROLMECH SCENARIO WORK_DIR (a scenario that asks for a reward)
set -eu
game=$1 scenario=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
"$game" --headless --host jni --channel VIVO --data-dir "$work/data" --scenario "$scenario" > "$work/out" 2> "$work/err"
if grep -v '^{.*}$' "$work/out" >&2; then echo "standard output holds lines that are not JSON (above)" >&2; exit 1; fi
grep -q '"kind":"host","method":"ADShowReward"' "$work/out" || { echo "no host event for the reward in the transcript" >&2; exit 1; }
grep -q '^host: ADShowReward' "$work/err" || { echo "the Java host's own line is not on standard error" >&2; exit 1; }
