// "RobotSelection": the robot and its car form on display, four skin buttons that re-texture them
// together, and the way on to level selection or back to the main menu.
#include "menus/robot_skins.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/ui/ui_placement.h"
#include "platform/ui/ui_style.h"
#include "scenes/common/car_look.h"
#include "scenes/common/ui_parts.h"
#include "scenes/menus/menu_parts.h"

namespace pm::menu_scenes {

namespace {
constexpr int kBodyMaterials = 6;  // the mech's body is one skinned mesh with several materials

Material material(const std::string& name) {
  Material m;
  m.name = name;
  return m;
}

GameObject& box(Engine& e, std::string name, ObjRef parent, Vec3 at, Vec3 size) {
  GameObject& g = e.createObject(std::move(name), parent);
  g.setLocalPosition(at);
  MeshRenderer& r = g.addComponent<MeshRenderer>();
  r.shape = MeshShape::Box;
  r.size = size;
  r.materials = {material(g.name())};
  return g;
}

// Where the robot's feet and the car's tyres stand.
constexpr float kFloor = -1.13f;
constexpr float kStandZ = 0.6f;
constexpr float kRobotX = -1.4f, kCarX = 2.3f;

// A pale floor with a round stand under each of the two, so they stand somewhere and cast shadows.
void showroom(Engine& e, std::initializer_list<float> stands) {
  GameObject& room = e.createObject("Showroom");
  makeShape(e, "Floor", room.ref(), MeshShape::Cylinder, {90, 0.1f, 90}, {0.80f, 0.85f, 0.91f, 1},
            {0, kFloor - 0.2f, 20});
  for (float x : stands) {
    makeShape(e, "Stand", room.ref(), MeshShape::Cylinder, {3.6f, 0.14f, 3.6f}, {0.90f, 0.92f, 0.95f, 1},
              {x, kFloor - 0.07f, kStandZ});
    makeShape(e, "StandRim", room.ref(), MeshShape::Cylinder, {3.75f, 0.06f, 3.75f}, {0.18f, 0.45f, 1, 1},
              {x, kFloor - 0.12f, kStandZ}, {}, Surface::Glow);
  }
}

RobotSelection& selectable(GameObject& part, const Skins& skins) {
  RobotSelection& s = part.addComponent<RobotSelection>();
  s.textures = skins;
  return s;
}

// Dressed in the first skin's pictures, which are also the scene's own look.
void dress(GameObject& g, const Skins& skins) {
  if (skins.empty()) return;
  if (Ref<Renderer> r = g.getComponent<Renderer>()) {
    for (Material& m : r->materials) m.mainTexture = skins.front();
  }
}

// The torso is the skinned mesh; head, limbs and plates hang below it, so every part wears the
// body's skin.
RobotSelection& robotBody(Engine& e, ObjRef robot, const Skins& skins) {
  GameObject& body = e.createObject("Body", robot);
  body.setLocalPosition({0, 0.35f, 0});
  SkinnedMeshRenderer& skin = body.addComponent<SkinnedMeshRenderer>();
  skin.shape = MeshShape::Box;
  skin.size = {1.2f, 1.0f, 0.75f};
  for (int i = 0; i < kBodyMaterials; ++i) skin.materials.push_back(material("Body" + std::to_string(i)));
  dress(body, skins);
  const struct {
    const char* name;
    Vec3 at, size;
  } limbs[] = {{"Head", {0, 0.86f, 0.02f}, {0.5f, 0.42f, 0.46f}},
               {"Hips", {0, -0.38f, 0}, {0.8f, 0.26f, 0.5f}},
               {"ShoulderL", {-0.72f, 0.45f, 0}, {0.42f, 0.36f, 0.52f}},
               {"ShoulderR", {0.72f, 0.45f, 0}, {0.42f, 0.36f, 0.52f}},
               {"ArmL", {-0.76f, -0.1f, 0}, {0.26f, 0.8f, 0.3f}},
               {"ArmR", {0.76f, -0.1f, 0}, {0.26f, 0.8f, 0.3f}},
               {"LegL", {-0.26f, -0.98f, 0}, {0.32f, 1.0f, 0.38f}},
               {"LegR", {0.26f, -0.98f, 0}, {0.32f, 1.0f, 0.38f}}};
  for (const auto& limb : limbs) dress(box(e, limb.name, body.ref(), limb.at, limb.size), skins);
  GameObject& visor =
      box(e, "Visor", body.ref(), {0, 0.9f, -0.25f}, {0.36f, 0.09f, 0.03f});  // towards the camera
  visor.getComponent<MeshRenderer>()->material().color = {0.45f, 0.9f, 1, 1};
  visor.getComponent<MeshRenderer>()->material().surface = Surface::Glow;
  return selectable(body, skins);
}

// Its joints and lights, as on the robot in the city; beside the body (at `at`), so no skin paints
// them.
void robotTrim(Engine& e, ObjRef robot, Vec3 at) {
  GameObject& robotTrim = e.createObject("Trim", robot);
  robotTrim.setLocalPosition(at);
  const Color joint{0.17f, 0.18f, 0.21f, 1}, plate{0.36f, 0.38f, 0.43f, 1};
  makeShape(e, "ChestLight", robotTrim.ref(), MeshShape::Box, {0.5f, 0.06f, 0.04f}, {0.45f, 0.9f, 1, 1},
            {0, 0.15f, -0.39f}, {}, Surface::Glow);
  makeShape(e, "Waist", robotTrim.ref(), MeshShape::Box, {0.7f, 0.3f, 0.55f}, joint, {0, -0.55f, 0});
  for (float side : {-1.0f, 1.0f}) {
    makeShape(e, "ShoulderPad", robotTrim.ref(), MeshShape::Box, {0.48f, 0.14f, 0.58f}, plate,
              {side * 0.72f, 0.68f, 0});
    makeShape(e, "Fist", robotTrim.ref(), MeshShape::Box, {0.3f, 0.26f, 0.34f}, joint,
              {side * 0.76f, -0.62f, 0});
    makeShape(e, "KneePad", robotTrim.ref(), MeshShape::Box, {0.3f, 0.22f, 0.08f}, plate,
              {side * 0.26f, -0.95f, -0.22f});
    makeShape(e, "Foot", robotTrim.ref(), MeshShape::Box, {0.4f, 0.18f, 0.62f}, joint,
              {side * 0.26f, -1.4f, -0.1f});
  }
}

// The robot on its stand, its root named "Robot" for the skinned body to take the skin: the
// selections of its body, gun and missile pod, in that order.
std::vector<Ref<RobotSelection>> robotOnStand(Engine& e, const Assets& a) {
  GameObject& robot = e.createObject("Robot");
  robot.setPosition({kRobotX, 0, kStandZ});
  RobotSelection& body = robotBody(e, robot.ref(), a.robotBody);
  robotTrim(e, robot.ref(), body.gameObject().localPosition());
  GameObject& gun = box(e, "Gun", robot.ref(), {0.78f, 0.1f, 0.38f}, {0.2f, 0.2f, 0.8f});
  dress(gun, a.robotGun);
  RobotSelection& gunSkin = selectable(gun, a.robotGun);
  GameObject& pod = box(e, "MissilePod", robot.ref(), {-0.72f, 1.08f, 0}, {0.4f, 0.3f, 0.6f});
  dress(pod, a.robotMissile);
  RobotSelection& missileSkin = selectable(pod, a.robotMissile);
  return {body.self<RobotSelection>(), gunSkin.self<RobotSelection>(), missileSkin.self<RobotSelection>()};
}

// The car form: body, cabin and chassis share the car's texture; its glass, lamps and tyres stand
// beside it in the same place, so a skin never paints them.
GameObject& carOnStand(Engine& e, const Assets& a) {
  const Vec3 carAt{kCarX, kFloor - kCarLookBottom, kStandZ};
  const Quat carTurn = Quat::euler(0, 215, 0);  // its front towards the camera, turned to the robot
  GameObject& car = box(e, "Car", {}, carAt, {1.9f, 0.7f, 4.4f});
  car.setRotation(carTurn);
  box(e, "Wheels", car.ref(), {0, -0.3f, 0}, {1.7f, 0.3f, 3.6f});
  box(e, "Cabin", car.ref(), {0, 0.62f, -0.2f}, {1.6f, 0.55f, 2.1f});
  for (GameObject* part : {&car, car.find("Wheels").get(), car.find("Cabin").get()}) {
    if (part) dress(*part, a.car);
  }
  GameObject& trim = e.createObject("CarTrim");
  trim.setPosition(carAt);
  trim.setRotation(carTurn);
  carLook(e, trim.ref());
  return car;
}

// The choices in a column on the left: four skins (the worn one marked), on and back. `shown`
// are the selections that wear a skin, the robot's body first.
void skinChoices(Engine& e, const Click& click, std::vector<Ref<RobotSelection>> shown) {
  GameObject& ui = e.createObject("HlsClass");
  HlsClass& hls = ui.addComponent<HlsClass>();
  const Ref<RobotSelection> body = shown.front();
  hls.robotSelectionObj = std::move(shown);
  ui.addComponent<UiPlacement>().at(0, 0.5f, 300, 560, 24, 0);
  ui::label(e, ui.ref(), "Title", "选择皮肤").addComponent<UiStyle>().role = UiRole::Title;
  const char* captions[] = {"警用蓝 (免费)", "烈焰红", "丛林绿", "黄金"};
  for (int n = 0; n < 4; ++n) {
    Button& b = clickButton(e, ui.ref(), "Skin" + std::to_string(n), captions[n], click,
                            hls.self<Component>(), "changeTexture", int64_t{n});
    // The skin the robot wears is marked, and the others are the secondary choice.
    UiStyle& style = b.gameObject().addComponent<UiStyle>();
    style.role = UiRole::Secondary;
    style.lit = [body, n] { return body && body->worn == n; };
  }
  const Ref<Component> choice = body->self<Component>();
  clickButton(e, ui.ref(), "Next", "下一步", click, choice, "OnNext")
      .gameObject()
      .addComponent<UiStyle>()
      .icon = UiIcon::Next;
  clickButton(e, ui.ref(), "Back", "返回", click, choice, "onBack")
      .gameObject()
      .addComponent<UiStyle>()
      .with(UiIcon::Back, UiRole::Secondary);
}
}  // namespace

void buildRobotSelection(Engine& e, const Assets& a) {
  GameObject& camera = mainCamera(e, a);
  // A little above the stands, looking down at them past the choices' column.
  camera.setPosition({0.4f, 1.5f, -6.6f});
  camera.setRotation(Quat::euler(9, 0, 0));
  const Click click{camera.getComponent<AudioSource>(), "Play"};
  std::vector<Ref<RobotSelection>> shown = robotOnStand(e, a);
  GameObject& car = carOnStand(e, a);
  showroom(e, {kRobotX, kCarX});
  shown.push_back(selectable(car, a.car).self<RobotSelection>());
  skinChoices(e, click, std::move(shown));
}

}  // namespace pm::menu_scenes
