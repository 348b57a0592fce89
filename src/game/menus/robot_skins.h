// Robot skins: four per model part, chosen by number 0 to 3 and stored under "Color".
//   HlsClass            the skin buttons of "RobotSelection"; skins 1 to 3 only after a rewarded ad
//   RobotSelection      a displayed part on that screen: re-textures it and stores the skin; also
//                       the screen's next and back buttons
//   RobotTextureChange  a textured part in the mission scene: wears the stored skin from its start
// Textures are set on the renderers' own material instances, so shared assets stay untouched.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine_fwd.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"

namespace pm {

class RobotSelection;

class HlsClass : public Component {
  PM_COMPONENT(HlsClass)
 public:
  // A paid skin stays the player's once the reward comes, so the dialog says it unlocks.
  static constexpr const char* kDialogText = "观看广告可以\n永久解锁本皮肤";

  std::vector<Ref<RobotSelection>> robotSelectionObj;

  // Dresses the displayed parts in the stored skin, so the screen opens showing what is in use.
  void Start() override;
  void changeTexture(int value);
};

class RobotSelection : public Component {
  PM_COMPONENT(RobotSelection)
 public:
  std::vector<std::shared_ptr<Texture>> textures;  // per skin number

  void Start() override;

  void changeTexture(int value);
  void OnNext();
  void onBack();
  // Shows a skin without storing it; the skin this part shows (-1: the scene's own).
  void wear(int value);
  int worn = -1;

 private:
  std::vector<Ref<MeshRenderer>> meshes;  // from the last gathering
};

class RobotTextureChange : public Component {
  PM_COMPONENT(RobotTextureChange)
 public:
  std::vector<std::shared_ptr<Texture>> textures;  // per skin number

  void Start() override;

 private:
  std::vector<Ref<MeshRenderer>> rendrer;  // gathered for a "Group001" part
  int value = 0;
};

}  // namespace pm
