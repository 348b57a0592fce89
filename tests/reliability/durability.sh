#!/usr/bin/env bash
# Kills a progress writer with SIGKILL at random moments; after every kill the store must open
# cleanly holding the last or the one-before-last step. Then a full disk and a locked file.
# Usage: durability.sh WRITER DATA_DIR [KILLS] [SEED]
set -euo pipefail
writer=$1 dir=$2 kills=${3:-200}
RANDOM=${4:-13}
rm -rf "$dir" && mkdir -p "$dir"
file=$dir/settings.sqlite

"$writer" init "$file"
last=-1 progressed=0
for ((i = 1; i <= kills; i++)); do
  "$writer" write "$file" &
  pid=$!
  # 0 to 0.3 s: lands anywhere from start-up to the middle of a write.
  sleep "0.$(printf '%03d' $((RANDOM % 300)))"
  kill -KILL "$pid" 2>/dev/null || true
  rc=0; wait "$pid" 2>/dev/null || rc=$?
  if [ "$rc" -ne 137 ]; then echo "kill $i: writer ended by itself with $rc" >&2; exit 1; fi
  now=$("$writer" check "$file" "$last") || { echo "kill $i: store damaged (step before: $last)" >&2; exit 1; }
  [ "$now" -gt "$last" ] && progressed=$((progressed + 1))
  last=$now
done
if ls "$dir" | grep -q damaged; then echo "a store was set aside as damaged" >&2; exit 1; fi
# Most kills must land after some writes, or the test proves nothing.
if [ "$progressed" -lt $((kills / 2)) ]; then echo "only $progressed of $kills runs wrote anything" >&2; exit 1; fi
echo "durability: $kills kills, $progressed with progress, last step $last"

"$writer" locked "$file"  # its failed write is retried and lands: one step further
last=$("$writer" check "$file" "$last")
"$writer" full "$file"  # checks for itself: its filler keys are not part of the sequence
echo "durability: locked file retried and saved, full disk reported, nothing earlier lost"
