#!/usr/bin/env bash
# scripts/check-links against two small libraries: a low one that calls a function only the high
# one defines fails, named; the same call downward, and a call into the C++ library, pass.
# Usage: check_links.sh CHECK CXX WORK
set -uo pipefail
check="$1" cxx="$2" work="$3"
fail=0
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 2

lib() {  # lib NAME SOURCE
  printf '%b\n' "$2" >"$1.cpp"
  "$cxx" -std=c++20 -c "$1.cpp" -o "$1.o" && ar rcs "lib$1.a" "$1.o" || exit 2
}
lib low '#include <string>\nint lowThing() { return static_cast<int>(std::to_string(4).size()); }'
lib up 'namespace game { int highThing(); }\nint lowThing() { return game::highThing(); }'
lib high 'int lowThing();\nnamespace game { int highThing() { return 2; }\nint usesLow() { return lowThing(); } }'

out=$("$check" low=liblow.a high=libhigh.a:low 2>&1) || { echo "FAIL: a downward call: $out"; fail=1; }
out=$("$check" low=libup.a high=libhigh.a:low 2>&1) && { echo "FAIL: an upward call passed"; fail=1; }
grep -qF "low needs game::highThing(), which only high defines" <<<"$out" || { echo "FAIL: not named: $out"; fail=1; }
exit $fail
