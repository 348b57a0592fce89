#!/bin/sh
# Runs a scenario in a window and checks its screenshots: PROGRAM CHECKER SCENARIO WORKDIR CHECK...
# where CHECK... are the checker's arguments, file names relative to WORKDIR; with none, the
# scenario's own checks are the test.
# SDL's offscreen driver renders GL ES with Mesa without an X server; Xvfb is the fallback.
set -eu
program=$1 checker=$2 scenario=$3 work=$4
shift 4
rm -rf "$work" && mkdir -p "$work/data"
cd "$work"
size=${PM_WINDOW:-640x360}  # the window's size; a phone's 19.5:9 for the skin's shots
run() { "$program" --window "$size" --data-dir "$work/data" --scenario "$scenario" > transcript.jsonl; }
if ! SDL_VIDEODRIVER=offscreen run; then
  echo "offscreen driver failed; trying Xvfb" >&2
  command -v xvfb-run >/dev/null || { echo "no xvfb-run" >&2; exit 1; }
  rm -f ./*.png ./*.png.json
  SDL_VIDEODRIVER=x11 xvfb-run -a -s "-screen 0 1024x768x24" sh -c \
    "\"$program\" --window $size --data-dir \"$work/data\" --scenario \"$scenario\" > transcript.jsonl"
fi
[ $# -eq 0 ] && exit 0
exec "$checker" "$@"
