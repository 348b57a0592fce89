#!/bin/sh
# The desktop entry, the AppStream metainfo and the manual page pass their validators, and the
# manual page describes every option that --help lists.
# Usage: validate.sh PATROLMECH DESKTOP_FILE METAINFO_FILE MAN_PAGE_GZ
set -u
game=$1 desktop=$2 metainfo=$3 man=$4
failed=0
fail() { echo "FAILED: $*" >&2; failed=1; }

out=$(desktop-file-validate "$desktop" 2>&1) && [ -z "$out" ] || fail "desktop-file-validate $desktop: $out"
out=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) || fail "appstreamcli validate $metainfo: $out"

warnings=$(gzip -dc "$man" | LC_ALL=C.UTF-8 groff -man -ww -z -Tutf8 2>&1)
[ -z "$warnings" ] || fail "groff warns about the manual page: $warnings"
page=$(gzip -dc "$man" | LC_ALL=C.UTF-8 groff -man -Tutf8 -P-cbou 2>/dev/null)
for option in $("$game" --help | grep -o -- '^  --[a-z-]*'); do
  printf '%s\n' "$page" | grep -q -- "^       $option" || fail "the manual page does not describe $option"
done
exit $failed
