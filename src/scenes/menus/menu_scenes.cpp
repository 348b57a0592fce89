/*
 * Registers the three menu screens with the engine and supplies the camera and button helpers
 * their builders share. Registration only prepares the clips and skin textures; objects are
 * created later, when the engine runs a scene's lambda and it passes those assets to the builder.
 */
#include "scenes/menus/menu_scenes.h"

#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "scenes/common/skins.h"
#include "scenes/common/ui_parts.h"
#include "scenes/menus/menu_parts.h"

namespace pm {

namespace menu_scenes {

GameObject& mainCamera(Engine& e, const Assets& a) {
  GameObject& cam = e.createObject("Main Camera");
  cam.setTag("MainCamera");
  // A starting pose only: the three screen builders each set their own position after this call.
  cam.setPosition({0, 1.5f, -6});
  cam.addComponent<Camera>().main = true;
  cam.addComponent<AudioSource>().clip = a.click;
  AudioSource& music = e.createObject("Music").addComponent<AudioSource>();
  music.clip = a.music;
  music.loop = true;
  music.playOnAwake = true;
  return cam;
}

Button& clickButton(Engine& e, ObjRef parent, std::string name, std::string caption, const Click& click,
                    Ref<Component> target, std::string op, Value arg) {
  Button& b = *ui::button(e, parent, std::move(name), std::move(caption)).getComponent<Button>();
  b.bind(click.source, click.op);
  // Callers that give no argument bind a default Value; the skin buttons pass their index, 0 to 3.
  b.bind(std::move(target), std::move(op), std::move(arg));
  return b;
}

}  // namespace menu_scenes

void registerMenuScenes(Engine& engine) {
  // Each lambda below copies this pointer, so the assets outlive this function for as long as a
  // registered builder is kept.
  auto assets = std::make_shared<menu_scenes::Assets>();
  assets->click = AudioClip::create("click", 0.1);
  // 76.8 / 32 is 2.4 per bar, so the loop ends on a whole bar.
  assets->music = AudioClip::create("MenuMusic", 76.8);  // 32 bars
  assets->robotBody = skinTextures("RobotBody");
  assets->robotGun = skinTextures("RobotGun");
  assets->robotMissile = skinTextures("Missile");
  assets->car = skinTextures("RobotCar");
  // Build order is the order of registration: the main menu is scene 0, where the program starts.
  engine.registerScene("MainMenu", [assets](Engine& e) { menu_scenes::buildMainMenu(e, *assets); });
  engine.registerScene("RobotSelection",
                       [assets](Engine& e) { menu_scenes::buildRobotSelection(e, *assets); });
  engine.registerScene("LevelSelections",
                       [assets](Engine& e) { menu_scenes::buildLevelSelection(e, *assets); });
}

}  // namespace pm
