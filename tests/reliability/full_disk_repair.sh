#!/usr/bin/env bash
# A damaged store repaired on a real full file system (a small tmpfs): the game plays on the rows
# that read, moves nothing, and writes the repair once there is room. Mounting needs root, or an
# unprivileged user namespace; without either the test is skipped (77).
# Usage: full_disk_repair.sh WRITER
set -euo pipefail
writer=$1
if [ "$(id -u)" -ne 0 ]; then
  if [ -z "${PM_IN_NAMESPACE:-}" ] && unshare -rm true 2>/dev/null; then
    PM_IN_NAMESPACE=1 exec unshare -rm "$0" "$@"
  fi
  [ -n "${PM_IN_NAMESPACE:-}" ] || { echo "full_disk_repair: needs root or user namespaces; skipped"; exit 77; }
fi
mnt=$(mktemp -d)
cleanup() { umount "$mnt" 2>/dev/null || true; rmdir "$mnt"; }
trap cleanup EXIT
mount -t tmpfs -o size=256k tmpfs "$mnt" || { echo "full_disk_repair: cannot mount a tmpfs; skipped"; exit 77; }

file=$mnt/settings.sqlite
"$writer" init "$file" >/dev/null
"$writer" damage "$file"
before=$(cksum < "$file")
dd if=/dev/zero of="$mnt/filler" bs=4k 2>/dev/null || true  # until the disk is full
"$writer" repair-full "$file" "$mnt/filler"
ls "$mnt" | grep -q 'settings.sqlite.damaged-' || { echo "the damaged store was not kept aside" >&2; exit 1; }
[ "$(cksum < "$mnt"/settings.sqlite.damaged-*)" = "$before" ] || { echo "the kept copy changed" >&2; exit 1; }
"$writer" check "$file" -1 >/dev/null
echo "full_disk_repair: played on the rows of a damaged store on a full disk, repaired it once there was room"
