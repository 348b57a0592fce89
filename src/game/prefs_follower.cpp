/*
 * Copies the player's percentages each frame into the live controls, players, aims and camera
 * shake as factors: 150 becomes 1.5. Because it searches for the objects anew each time, ones
 * created later get the settings too, and a gain set elsewhere on them is overwritten.
 */
#include "game/prefs_follower.h"

#include "game/player_prefs.h"
#include "kits/shooter/aim.h"
#include "kits/shooter/fps_player.h"
#include "kits/vehicle/mobile_controls.h"
#include "platform/engine/engine.h"
#include "platform/render/camera_shake.h"

namespace pm {

PM_DEFINE_COMPONENT(PrefsFollower, ::pm::Component, [](auto&) {})

void PrefsFollower::Update() {
  const PlayerPrefs& p = engine().extension<PlayerPrefs>();
  for (const Ref<MobileControls>& c : engine().findObjectsOfType<MobileControls>())
    c->tiltGain = static_cast<float>(p.tiltSensitivity) / 100.0f;
  for (const Ref<FPSPlayer>& f : engine().findObjectsOfType<FPSPlayer>())
    f->lookGain = static_cast<float>(p.lookSensitivity) / 100.0f;
  for (const Ref<Aim>& a : engine().findObjectsOfType<Aim>())
    a->assistScale = static_cast<float>(p.aimAssist) / 100.0f;
  engine().extension<CameraShake>().scale = static_cast<float>(p.shake) / 100.0f;
}

}  // namespace pm
