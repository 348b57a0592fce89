#!/bin/sh
# Runs the demo scenario against the demo campaign server on a free loopback port.
# Usage: promo_demo.sh PATROLMECH PROMO_SERVER SCENARIO DATA_DIR
set -eu
game=$1 server=$2 scenario=$3 data=$4
rm -rf "$data" && mkdir -p "$data"
"$server" --port 0 > "$data/server.log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  port=$(sed -n 's|.*http://127.0.0.1:\([0-9]*\).*|\1|p' "$data/server.log" | head -n 1)
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || { echo "the promo server did not start"; cat "$data/server.log"; exit 1; }
"$game" --headless --data-dir "$data" --promo-base "http://127.0.0.1:$port" --promo-platform android --scenario "$scenario"
