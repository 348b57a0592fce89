#!/bin/sh
# The game installed into a temporary prefix runs from there: --version, the demo session shipped
# in share/patrolmech, and the Java host found in the prefix (and missed when it is not there).
# Usage: install_prefix.sh BUILD_DIR VERSION WORK_DIR
set -u
build=$1 version=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
prefix=$work/prefix
failed=0
fail() { echo "FAILED: $*" >&2; failed=1; }

cmake --install "$build" --prefix "$prefix" > "$work/install.log" 2>&1 || { cat "$work/install.log" >&2; exit 1; }
game=$prefix/bin/patrolmech
share=$prefix/share/patrolmech

out=$("$game" --version 2>&1)
[ "$out" = "patrolmech $version" ] || fail "the installed patrolmech --version printed \"$out\", want \"patrolmech $version\""

"$game" --headless --data-dir "$work/data" --scenario "$share/play_demo.scn" > "$work/demo.out" 2>&1 ||
  { fail "the demo session from $share failed:"; tail -5 "$work/demo.out" >&2; }

if [ -f "$build/patrolmech-host.jar" ]; then
  printf 'start\nexpect scene MainMenu\nexpect errors 0\n' > "$work/start.scn"
  jvm_asan="handle_segv=0:allow_user_segv_handler=1:detect_leaks=0:detect_stack_use_after_return=0"
  ASAN_OPTIONS=$jvm_asan "$game" --headless --host jni --data-dir "$work/jni" --scenario "$work/start.scn" \
    > "$work/jni.out" 2>&1 || { fail "--host jni from the prefix failed:"; tail -5 "$work/jni.out" >&2; }
  mv "$share/patrolmech-host.jar" "$work/"
  ASAN_OPTIONS=$jvm_asan "$game" --headless --host jni --data-dir "$work/jni" --scenario "$work/start.scn" \
    > "$work/nojar.out" 2>&1
  rc=$?
  [ "$rc" -eq 2 ] && grep -q "patrolmech-host.jar is not installed" "$work/nojar.out" ||
    { fail "without the installed jar --host jni exited $rc:"; tail -5 "$work/nojar.out" >&2; }
fi
exit $failed
