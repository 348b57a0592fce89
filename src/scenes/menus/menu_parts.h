// What the three menu screens' builders share: the generated assets and a few parts.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/engine/engine.h"
#include "platform/render/texture.h"
#include "platform/ui/button.h"

namespace pm::menu_scenes {

using Skins = std::vector<std::shared_ptr<Texture>>;

// Made once when the scenes are registered and shared by every build of them.
struct Assets {
  std::shared_ptr<AudioClip> click;
  std::shared_ptr<AudioClip> music;  // the menus' theme, looping under every screen
  Skins robotBody, robotGun, robotMissile, car;
};

// The camera every screen draws from; its audio source plays the button click. The screen's
// "Music" object plays the theme.
GameObject& mainCamera(Engine& e, const Assets& a);

// The operation that plays a screen's click sound.
struct Click {
  Ref<Component> source;
  std::string op;
};

// A button that plays the click and then calls `op` of `target`.
Button& clickButton(Engine& e, ObjRef parent, std::string name, std::string caption, const Click& click,
                    Ref<Component> target, std::string op, Value arg = {});

void buildMainMenu(Engine& e, const Assets& a);
void buildRobotSelection(Engine& e, const Assets& a);
void buildLevelSelection(Engine& e, const Assets& a);

}  // namespace pm::menu_scenes
