/*
 * Plays a calm loop and a combat loop side by side and mixes them by volume alone, so neither is
 * restarted when a fight begins. Each frame, Update compares the kill count and the two end panels
 * with what it saw last frame, plays a sting on a change, then moves two levels: one for combat,
 * one for the outcome. Their product sets the combat layer's volume.
 */
#include "game/mission/mission_music.h"

#include <algorithm>
#include <string>

#include "game/mission/level_managers.h"
#include "kits/shooter/enemy_ai.h"
#include "platform/engine/engine.h"

namespace pm {

PM_DEFINE_COMPONENT(MissionMusic, ::pm::Component, [](auto&) {})

void MissionMusic::Start() {
  // With no controller, or a stored mission of 0, the music of mission 1 is used.
  const int mission = LevelManagers::ls ? std::max(1, LevelManagers::ls->uservalue) : 1;
  const std::string name = "MissionMusic" + std::to_string(mission);
  kills_ = LevelManagers::Count;
  last_ = engine().realTime();
  // Both loops start in the same frame, so the mixer plays them sample for sample in step.
  if (tune) {
    tune->clip = AudioClip::create(name, tuneLength);
    tune->loop = true;
    tune->Play();
  }
  if (combat) {
    combat->clip = AudioClip::create(name + "Combat", tuneLength);
    combat->loop = true;
    combat->volume = 0;
    combat->Play();
  }
}

bool MissionMusic::engaged() const {
  for (const Ref<EnemyAI>& e : engine().findObjectsOfType<EnemyAI>()) {
    if (e->isActiveAndEnabled() && e->state != EnemyAI::State::Idle) return true;
  }
  return false;
}

void MissionMusic::Update() {
  const double now = engine().realTime();
  // The cap keeps a long stall from jumping the mix: with a fade of 2 s, one frame moves a level
  // by at most 0.125.
  const float dt = static_cast<float>(std::clamp(now - last_, 0.0, 0.25));
  last_ = now;

  auto play = [&](const std::shared_ptr<AudioClip>& sting) {
    if (stings && sting) stings->PlayOneShot(sting);
  };
  // Several kills within one frame give a single sting, and a counter reset to 0 gives none.
  if (LevelManagers::Count > kills_) play(killSting);
  kills_ = LevelManagers::Count;
  const bool won = completePanel && completePanel->activeSelf();
  const bool lost = failedPanel && failedPanel->activeSelf();
  if (won && !won_) play(winSting);
  if (lost && !lost_) play(loseSting);
  won_ = won;
  lost_ = lost;

  const float step = fade > 0 ? dt / fade : 1.0f;
  combat_ = std::clamp(combat_ + (engaged() && !won && !lost ? step : -step), 0.0f, 1.0f);
  outcome_ = std::clamp(outcome_ + (won || lost ? -step : step), outcomeLevel, 1.0f);
  // An equal-power-ish crossfade: the tune dips as the layer comes up, never to silence.
  if (tune) tune->volume = outcome_ * (1 - (1 - combatDip) * combat_);
  if (combat) combat->volume = outcome_ * combat_;
}

}  // namespace pm
