/*
 * Puts a numbered skin texture on robot parts and remembers the choice under one settings key. On
 * the selection screen HlsClass passes a button's number to its RobotSelection parts, at once for
 * skin 0 and from the reward action for others; each part then paints itself and stores the
 * number. In the mission RobotTextureChange reads that number once, at its start, and finds what
 * to paint from the part's name, tag or parent.
 */
#include "game/menus/robot_skins.h"

#include <algorithm>

#include "game/ads/channel/ad_empty.h"
#include "game/avatar/weapon_rows.h"
#include "game/menus/menu_gate.h"
#include "game/progress_keys.h"
#include "platform/engine/engine.h"
#include "platform/render/skinned_mesh_renderer.h"

namespace pm {

PM_DEFINE_COMPONENT(HlsClass, ::pm::Component,
                    [](auto& c) { c.op("changeTexture", &HlsClass::changeTexture); })
PM_DEFINE_COMPONENT(RobotSelection, ::pm::Component, [](auto& c) {
  c.op("changeTexture", &RobotSelection::changeTexture);
  c.op("OnNext", &RobotSelection::OnNext);
  c.op("onBack", &RobotSelection::onBack);
})
PM_DEFINE_COMPONENT(RobotTextureChange, ::pm::Component, [](auto&) {})

namespace {
constexpr size_t kSkinnedMaterials = 80;  // the most a skinned part has

// Guards each index into a texture list: with four textures 0 to 3 pass, while -1 and 4 fail. An
// empty list accepts nothing.
bool hasSkin(const std::vector<std::shared_ptr<Texture>>& textures, int value) {
  return value >= 0 && static_cast<size_t>(value) < textures.size();
}

void paint(Renderer& r, const std::shared_ptr<Texture>& tex) {
  r.material().mainTexture = tex;
}

void paintSkinned(const GameObject& obj, const std::shared_ptr<Texture>& tex) {
  Ref<SkinnedMeshRenderer> skin = obj.getComponent<SkinnedMeshRenderer>();
  if (!skin) return;
  // The smaller of the two bounds the loop, so a part with 3 materials gets 3 painted and no index
  // runs past the list.
  const size_t n = std::min(kSkinnedMaterials, skin->materials.size());
  for (size_t i = 0; i < n; ++i) skin->materials[i].mainTexture = tex;
}

// The mesh renderer of the part's first child, if it has both.
void paintFirstChild(const GameObject& obj, const std::shared_ptr<Texture>& tex) {
  if (obj.childCount() == 0) return;
  if (Ref<MeshRenderer> r = obj.child(0)->getComponent<MeshRenderer>()) paint(*r, tex);
}
}  // namespace

// ---- HlsClass

void HlsClass::Start() {
  // A first run has stored nothing: the scene's own look stands for skin 0, the free one.
  const bool stored = engine().settings().hasKey(keys::Color);
  const int value = engine().settings().getInt(keys::Color);
  for (const Ref<RobotSelection>& part : robotSelectionObj) {
    if (!part) continue;
    // On a first run only the number is noted. Calling wear(0) instead would paint textures[0]
    // over the scene's own look.
    if (stored)
      part->wear(value);
    else
      part->worn = 0;
  }
}

// All parts write the same number to the same key, so the order in which they are visited does not
// matter.
void HlsClass::changeTexture(int value) {
  if (value == 0) {
    for (const Ref<RobotSelection>& part : robotSelectionObj) part->changeTexture(0);
    return;
  }
  // The action holds handles, not this screen; the facade drops it if this screen goes first.
  std::vector<Ref<RobotSelection>> parts = robotSelectionObj;
  AdEmpty::Instance->ShowRewardPanel(
      kDialogText,
      [parts, value] {
        for (const Ref<RobotSelection>& part : parts) part->changeTexture(value);
      },
      self<Component>());
}

// ---- RobotSelection

void RobotSelection::Start() {
  engine().setTimeScale(1);
}

void RobotSelection::changeTexture(int value) {
  // Tested here although wear tests it too, since otherwise a number without a texture would still
  // be stored.
  if (!hasSkin(textures, value)) return;
  wear(value);
  engine().settings().setInt(keys::Color, value);
}

// Leaves both the look and worn untouched when the number has no texture.
void RobotSelection::wear(int value) {
  if (!hasSkin(textures, value)) return;
  const std::shared_ptr<Texture>& tex = textures[static_cast<size_t>(value)];
  // Numbers 0 to 3 gather the mesh renderers afresh. A higher number that has a texture paints the
  // list left by the last gathering, which is empty if there was none.
  if (value >= 0 && value <= 3) {
    meshes = gameObject().getComponentsInChildren<MeshRenderer>();
    // Skinned materials are painted only under a root named "Robot"; the mesh renderers below are
    // painted whatever the root is called.
    if (gameObject().root()->name() == "Robot") paintSkinned(gameObject(), tex);
  }
  for (const Ref<MeshRenderer>& r : meshes) {
    if (r) paint(*r, tex);
  }
  worn = value;
}

void RobotSelection::OnNext() {
  menus::forward(menus::Screen::LevelSelections);
}

void RobotSelection::onBack() {
  menus::back(menus::Screen::MainMenu);
}

// ---- RobotTextureChange

void RobotTextureChange::Start() {
  value = engine().settings().getInt(keys::Color);
  // A stored number without a texture leaves the part as the scene made it.
  if (!hasSkin(textures, value)) return;
  const std::shared_ptr<Texture>& tex = textures[static_cast<size_t>(value)];
  GameObject& part = gameObject();
  // Independent tests: a part that matches several gets each of them.
  if (part.name() == "RobotCar") paintFirstChild(part, tex);
  // A part at the top of the scene may have no parent, so the handle is tested before its name is
  // read.
  if (ObjRef parent = part.parent(); parent && parent->name() == "Robot1") paintSkinned(part, tex);
  if (part.tag() == "RobotGun") {
    if (Ref<MeshRenderer> r = part.getComponent<MeshRenderer>()) paint(*r, tex);
  }
  for (const WeaponRow& w : weaponRows()) {
    for (const WeaponModel& m : w.models) {
      // If several models share the tag, the same texture is simply set again.
      if (part.tag() == m.skinTag) paintFirstChild(part, tex);
    }
  }
  if (part.name() == "Group001") {
    rendrer = part.getComponentsInChildren<MeshRenderer>();
    for (const Ref<MeshRenderer>& r : rendrer) paint(*r, tex);
  }
}

}  // namespace pm
