#!/usr/bin/env bash
# scripts/check-layers against a copy of src/ with one include planted at a time: each upward
# include must fail the check and be named in its output; downward and sideways ones must pass.
# Usage: check_layers.sh CHECK SRC WORK
set -uo pipefail
check="$1" src="$2" work="$3"
fail=0

plant() {  # plant EXPECT FILE LINE: EXPECT is pass or fail
  local expect="$1" file="$2" line="$3" out rc
  rm -rf "$work" && mkdir -p "$work" && cp -r "$src" "$work/src"
  mkdir -p "$(dirname "$work/src/$file")"
  printf '%s\n' "$line" >>"$work/src/$file"
  out=$("$check" "$work" 2>&1) && rc=0 || rc=$?
  if [ "$expect" = pass ] && [ $rc -ne 0 ]; then
    echo "FAIL: $file <- $line should pass, got: $out"; fail=1
  elif [ "$expect" = fail ] && { [ $rc -eq 0 ] || ! grep -qF "src/$file" <<<"$out"; }; then
    echo "FAIL: $file <- $line should fail naming the file, got rc=$rc: $out"; fail=1
  fi
}

# The tree as it is passes.
out=$("$check" "$(dirname "$src")" 2>&1) || { echo "FAIL: the tree itself: $out"; fail=1; }

plant fail platform/engine/math.h '#include "platform/physics/rigidbody.h"'
plant fail platform/physics/rigidbody.h '#include "kits/shooter/weapons.h"'
plant fail kits/shooter/weapons.cpp '#include "game/mission/level_managers.h"'
plant fail game/mission/timer.cpp '#include "scenes/gameplay/gameplay_scene.h"'
plant fail scenes/common/ad_facade.cpp '#include "app/game.h"'
plant fail platform/settings/data_dir.cpp '#include "platform/engine/engine.h"'
plant fail platform/render/gl/gl_text.cpp '#include "game/menus/main_menus.h"'
plant fail platform/host/host_link.h '#include "platform/scenario/scenario_runner.h"'
plant fail scenes/common/ad_facade.cpp '#include "platform/scenario/scenario_runner.h"'
plant fail platform/scenario/scenario_runner.cpp '#include "game/avatar/vehicle.h"'
plant fail platform/engine/math.h '#include "../../mission/timer.h"'
plant fail newlayer/thing.cpp '#include "platform/engine/engine.h"'
plant pass scenes/common/ad_facade.cpp '#include "platform/engine/engine.h"'
# Bullet, directly or through a physics header that reaches it, only inside platform/physics.
plant fail game/traffic/traffic_prefabs.cpp '#include <btBulletDynamicsCommon.h>'
plant fail kits/vehicle/car_controller.h '#include <LinearMath/btVector3.h>'
plant fail kits/shooter/weapons.cpp '#include "platform/physics/bullet_bridge.h"'
plant fail scenes/gameplay/gameplay_world.cpp '#include "platform/physics/simulation.h"'
plant fail platform/physics/rigidbody.h '#include <btBulletDynamicsCommon.h>'
plant fail platform/physics/contact_delivery.h '#include "platform/physics/dynamics_world.h"'
plant pass platform/physics/physics_step.cpp '#include <btBulletDynamicsCommon.h>'
plant pass platform/physics/simulation.h '#include "platform/physics/exact_ray.h"'
plant pass game/traffic/traffic_prefabs.cpp '#include "platform/physics/physics_id.h"'
plant pass game/ads/mediation/s_ads.cpp '#include "game/menus/main_menus.h"'
plant pass app/game.cpp '#include "platform/scenario/scenario_runner.h"'
plant pass app/main.cpp '#include "app/window/window_app.h"'
plant pass platform/net/http_client.cpp '#include "platform/render/texture.h"'
# A forward declaration of a higher layer's class fails like its include; of a lower one, passes.
plant fail kits/shooter/fps_player.h 'class LevelManagers;'
plant fail platform/engine/engine.h 'struct Rigidbody;'
plant pass game/mission/timer.h 'class FPSPlayer;'
plant pass platform/settings/settings_store.h 'struct sqlite3_stmt;'

rm -rf "$work"
exit $fail
