// What the menu screens share: the scene loads they hand to the channel facade's loading-panel
// gate (one stateless action per target scene, made on first use and reused by every press), and
// the click sound played on the main camera.
#pragma once

#include <memory>

#include "game/ads/channel/ad_empty.h"
#include "platform/audio/audio_clip.h"
#include "platform/engine/engine_fwd.h"

namespace pm::menus {

enum class Screen { MainMenu, RobotSelection, LevelSelections };

// The action that loads `screen`; the same instance on every call.
const AdEmpty::Action& loadAction(Screen screen);

// The gate of the facade's single instance with its panel Loading1 (forward) or Loading2 (back).
void forward(Screen screen);
void back(Screen screen);

// Plays `clip` once on the audio source of the main camera.
void playClick(Engine& engine, const std::shared_ptr<AudioClip>& clip);

}  // namespace pm::menus
