#!/usr/bin/env bash
# The layers' include roots against planted includes: a file compiled with a layer's root finds the
# headers of its own and lower layers, and no higher layer's, whatever the spelling.
# Usage: include_roots.sh CXX ROOTS WORK   (ROOTS: the build's include/ folder of layer roots)
set -uo pipefail
cxx="$1" roots="$2" work="$3"
fail=0
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 2

plant() {  # plant EXPECT LAYER TEXT: EXPECT is pass or fail
  local expect="$1" layer="$2" text="$3" out rc
  printf '%b\n' "$text" >planted.cpp
  out=$("$cxx" -std=c++20 -fsyntax-only -I "$roots/$layer" planted.cpp 2>&1) && rc=0 || rc=$?
  if [ "$expect" = pass ] && [ $rc -ne 0 ]; then
    echo "FAIL: $layer <- $text should compile, got: $out"; fail=1
  elif [ "$expect" = fail ] && { [ $rc -eq 0 ] || ! grep -q "No such file or directory" <<<"$out"; }; then
    echo "FAIL: $layer <- $text should not find the header, got rc=$rc: $out"; fail=1
  fi
}

plant fail engine '#include <game/mission/level_managers.h>'
plant fail engine '#include "game/mission/level_managers.h"'
plant fail engine '#define HIGHER "scenes/registry.h"\n#include HIGHER'
plant fail settings '#include "platform/engine/engine_extension.h"'
plant fail platform '#include "kits/shooter/weapons.h"'
plant fail kits '#include "game/mission/level_managers.h"'
plant fail game '#include "scenes/registry.h"'
plant fail scenes '#include "app/game.h"'
plant fail scenario '#include "game/avatar/vehicle.h"'
plant fail platform '#include "platform/scenario/scenario_runner.h"'
plant pass engine '#include "platform/engine/engine_extension.h"'
plant pass game '#include <platform/engine/engine_extension.h>'
exit $fail
