/*
 * Turns a menu screen into a scene-loading action and passes it, with the matching loading panel,
 * to the facade's Input. The facade's Instance must exist before forward or back is called, as
 * both dereference it.
 */
#include "game/menus/menu_gate.h"

#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"

namespace pm::menus {

namespace {
// Captures nothing: the gate runs the action on the facade, whose engine does the load.
template <const char* Scene>
const AdEmpty::Action& sceneLoad() {
  // Each scene name instantiates its own template, and so its own static, which keeps the returned
  // reference valid after the call.
  static const AdEmpty::Action action = [] { AdEmpty::Instance->engine().loadScene(Scene); };
  return action;
}

// Named arrays, because a string literal cannot be a template argument.
constexpr char kMainMenu[] = "MainMenu";
constexpr char kRobotSelection[] = "RobotSelection";
constexpr char kLevelSelections[] = "LevelSelections";
}  // namespace

const AdEmpty::Action& loadAction(Screen screen) {
  switch (screen) {
    case Screen::MainMenu:
      return sceneLoad<kMainMenu>();
    case Screen::RobotSelection:
      return sceneLoad<kRobotSelection>();
    case Screen::LevelSelections:
      return sceneLoad<kLevelSelections>();
  }
  throw SceneError("unknown menu screen");
}

void forward(Screen screen) {
  AdEmpty& facade = *AdEmpty::Instance;
  facade.Input(facade.Loading1, loadAction(screen));
}

void back(Screen screen) {
  AdEmpty& facade = *AdEmpty::Instance;
  facade.Input(facade.Loading2, loadAction(screen));
}

void playClick(Engine& engine, const std::shared_ptr<AudioClip>& clip) {
  for (const Ref<Camera>& cam : engine.findObjectsOfType<Camera>()) {
    // The first enabled main camera decides: if it has no audio source the call throws rather than
    // trying another.
    if (!cam->enabled() || !(cam->main || cam->gameObject().tag() == "MainCamera")) continue;
    Ref<AudioSource> source = cam->getComponent<AudioSource>();
    if (!source) throw SceneError("the main camera has no audio source");
    source->PlayOneShot(clip);
    return;
  }
  throw SceneError("no main camera");
}

}  // namespace pm::menus
