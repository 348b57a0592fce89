#!/bin/sh
# The program's exit codes and messages: 0 all held, 1 a check failed, 2 a bad command line or
# a bad scenario. Usage: exit_codes.sh PATROLMECH WORK_DIR
set -u
game=$1 work=$2
rm -rf "$work" && mkdir -p "$work"
failed=0

# expect CODE TEXT -- ARGS...: the run exits CODE and its output (both channels) holds TEXT.
expect() {
  code=$1 text=$2
  shift 3
  "$game" "$@" > "$work/out" 2>&1
  rc=$?
  if [ "$rc" -ne "$code" ] || ! grep -qF -- "$text" "$work/out"; then
    echo "FAILED: patrolmech $* exited $rc (want $code), output:" >&2
    sed 's/^/  /' "$work/out" >&2
    failed=1
  fi
}

printf 'start\nexpect scene MainMenu\n' > "$work/pass.scn"
printf 'start\n# a comment\nexpect scene NoSuchScene\n' > "$work/check.scn"
printf 'start\nfly away\n' > "$work/unknown.scn"
printf 'start\nwait soon\n' > "$work/badarg.scn"
printf 'start\npress Nowhere/AtAll\n' > "$work/nopath.scn"

expect 0 '"kind":"expect"' -- --headless --data-dir "$work/data" --scenario "$work/pass.scn"
expect 1 "check.scn:3" -- --headless --data-dir "$work/data" --scenario "$work/check.scn"
expect 2 "unknown.scn:2" -- --headless --data-dir "$work/data" --scenario "$work/unknown.scn"
expect 2 "badarg.scn:2" -- --headless --data-dir "$work/data" --scenario "$work/badarg.scn"
expect 2 "nopath.scn:2" -- --headless --data-dir "$work/data" --scenario "$work/nopath.scn"
expect 2 "cannot read the scenario file" -- --headless --data-dir "$work/data" --scenario "$work/missing.scn"
printf '# nothing to run\n' > "$work/empty.scn"
expect 2 "no commands" -- --headless --data-dir "$work/data" --scenario "$work/empty.scn"
expect 2 "not a regular file" -- --headless --data-dir "$work/data" --scenario "$work"
expect 2 "not a regular file" -- --headless --data-dir "$work/data" --scenario /dev/zero
expect 2 'unknown option "--bogus"' -- --bogus
expect 2 "--volume" -- --headless --volume loud --scenario "$work/pass.scn"
expect 2 "--headless" -- --headless
expect 0 "Usage: patrolmech" -- --help
expect 2 "cannot write $work/no/such/dir.wav" -- --headless --data-dir "$work/data" --scenario "$work/pass.scn" \
  --audio-file "$work/no/such/dir.wav"

# A configuration left empty, or holding no JSON, gives nothing but does not stop the game.
mkdir -p "$work/config/patrolmech"
(
  XDG_CONFIG_HOME="$work/config"
  export XDG_CONFIG_HOME
  : > "$work/config/patrolmech/config.json"
  expect 0 "is empty; ignored it" -- --headless --data-dir "$work/data" --scenario "$work/pass.scn"
  printf '{"volume": "4' > "$work/config/patrolmech/config.json"
  expect 0 "is not a JSON object; ignored it" -- --headless --data-dir "$work/data" --scenario "$work/pass.scn"
  # A newer version's setting or a value of the wrong type is skipped, named, and the game starts.
  printf '{"volume": 40, "render-depth": "9"}' > "$work/config/patrolmech/config.json"
  expect 0 'skipped "render-depth"' -- --headless --data-dir "$work/data" --scenario "$work/pass.scn"
  expect 0 'skipped "volume"' -- --headless --data-dir "$work/data" --scenario "$work/pass.scn"
  exit $failed
) || failed=1
# Nor does a configuration that cannot be read as a file at all.
(
  expect 0 "not a regular file" -- --headless --config /dev/zero --data-dir "$work/data" --scenario "$work/pass.scn"
  exit $failed
) || failed=1

# A recorded run writes a WAV file as long as the run: one frame of 1/60 s after start.
expect 0 '"kind":"expect"' -- --headless --data-dir "$work/data" --scenario "$work/pass.scn" --audio-file "$work/run.wav"
if [ "$(head -c 4 "$work/run.wav")" != RIFF ] || [ "$(wc -c < "$work/run.wav")" -ne $((44 + 735 * 4)) ]; then
  echo "FAILED: --audio-file wrote $(wc -c < "$work/run.wav") bytes, want a WAV of one frame" >&2
  failed=1
fi
exit $failed
