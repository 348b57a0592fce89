// The first-play hints of the mission HUD ("Hints"): the car's pedals and steering and the goal
// arrow, then the robot's form switch, walk stick, look, fire and missile. They sit in a strip
// below the timer and counter, where no HUD button is, and point at their buttons with arrows.
#include <memory>
#include <optional>

#include "game/avatar/robot_convert.h"
#include "game/hint_guide.h"
#include "game/player_prefs.h"
#include "kits/vehicle/mobile_controls.h"
#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_placement.h"
#include "platform/ui/ui_style.h"
#include "scenes/gameplay/gameplay_parts.h"

namespace pm::gameplay {

namespace {
// Builds one strip, inactive until something activates it. Every strip's skip button calls the
// same guide, so the guide must exist before the first hint is made.
ObjRef hint(Engine& e, GameObject& parent, const char* name, const std::string& text, HintGuide& guide) {
  GameObject& h = e.createObject(name, parent.ref(), false);
  // The kill counter ends at 80 + 36 = 116 and the robot's health frame at 120 + 26 = 146, so 176
  // clears both.
  h.addComponent<UiPlacement>().at(0.5f, 0, 640, 60, 0, 176);
  GameObject& back = e.createObject("Back", h.ref());
  back.addComponent<Image>().color = {0.05f, 0.07f, 0.12f, 0.78f};
  back.addComponent<UiPlacement>().at(0.5f, 0.5f, 0, 0);
  GameObject& t = e.createObject("Text", h.ref());
  t.addComponent<Text>().setText(text);
  // The text runs from 8 to 568, just where the 64-wide skip button begins (640 - 8 - 64).
  t.addComponent<UiPlacement>().at(0, 0.5f, 560, 60, 8);
  GameObject& skip = e.createObject("Skip", h.ref());
  skip.addComponent<Image>();
  GameObject& caption = e.createObject("Text", skip.ref());
  caption.addComponent<Text>().setText("跳过");
  skip.addComponent<Button>().bind(guide.self<Component>(), "Skip");
  skip.addComponent<UiPlacement>().at(1, 0.5f, 64, 44, -8);
  skip.addComponent<UiStyle>().role = UiRole::Secondary;
  return h.ref();
}

// The pedals' hint names the steering in force, and follows a change of scheme while it shows.
const char* driveText(int scheme) {
  switch (scheme) {
    case 1:
      return "倾斜手机转向, 按住 油门 前进, 刹车 减速倒车 ↘";
    case 2:
      return "↙ 在左下方滑动方向盘转向, 按住 油门 前进 ↘";
    default:
      return "↙ 按住 左 / 右 转向, 按住 油门 前进, 刹车 倒车 ↘";
  }
}
}  // namespace

// Needs the avatar and HUD built first: it reads their handles from Built and looks up HUD images
// by name. The lambdas are kept in the guide's steps after this returns, so they capture handles
// and pointers by value.
void buildHints(Engine& e, Built& b) {
  GameObject& root = e.createObject("Hints", b.hud);
  HintGuide& guide = root.addComponent<HintGuide>();
  Engine* engine = &e;
  LevelManagers* lm = b.lm;
  auto mission = [lm] { return lm->uservalue; };
  ObjRef carUI = b.carUI, robotUI = b.robotUI, robot = b.robotPlayer;
  Ref<MobileControls> controls = b.car->getComponent<MobileControls>();
  auto inCar = [carUI] { return carUI->activeInHierarchy(); };
  auto inRobot = [robotUI] { return robotUI->activeInHierarchy(); };

  ObjRef drive = hint(e, root, "Drive", driveText(e.extension<PlayerPrefs>().scheme), guide);
  Ref<Text> driveLine = drive->find("Text")->getComponent<Text>();
  // Shared, so the total lasts between calls and copies of the lambda add to the same one.
  auto driven = std::make_shared<double>(0);
  guide.steps.push_back({drive, "HintDrive", 10, nullptr,
                         [inCar, driveLine, engine] {
                           // This condition also has a side effect: each call rewrites the line
                           // from the current scheme before answering.
                           driveLine->setText(driveText(engine->extension<PlayerPrefs>().scheme));
                           return inCar();
                         },
                         // A second of throttle: the player has found the pedal.
                         [controls, driven, engine] {
                           // Separate presses add up, 0.4 s and then 0.6 s being enough. The sum
                           // is in unscaled time and is right only if this is called once a frame.
                           if (controls && controls->throttle() != 0) *driven += engine->unscaledDeltaTime();
                           return *driven >= 1;
                         }});
  guide.steps.push_back({hint(e, root, "GoalArrow", "黄色箭头指着警察局 (小地图上也有), 跟着它开过去", guide),
                         "HintGoalArrow", 7, [mission] { return mission() == 1; }, inCar, nullptr});

  auto robotMission = [mission] { return mission() >= 2; };
  // Shown from the car's HUD and finished by the robot's appearing, so the switch itself completes
  // it.
  guide.steps.push_back({hint(e, root, "FormSwitch", "点右上方的 变形 变成机器人去战斗 ↗", guide),
                         "HintFormSwitch", 12, robotMission, inCar, inRobot});
  // Walked or turned from where the hint first found the robot.
  auto from = std::make_shared<std::optional<Vec3>>();
  guide.steps.push_back({hint(e, root, "Walk", "↙ 按住屏幕左半边拖动来行走", guide), "HintWalk", 7,
                         robotMission, inRobot, [robot, from, inRobot] {
                           // Without this check the start point could be recorded before the robot
                           // form is in use, and the switch could then pass for walking.
                           if (!inRobot()) return false;
                           if (!*from) *from = robot->position();
                           Vec3 d = robot->position() - **from;
                           // Squared distance, so more than 2 units: 1.5 in both x and z gives 4.5
                           // and passes. Height is left out, so dropping or jumping doesn't count
                           // as walking.
                           return d.x * d.x + d.z * d.z > 4;
                         }});
  auto facing = std::make_shared<std::optional<Vec3>>();
  guide.steps.push_back({hint(e, root, "Look", "在屏幕右半边拖动来转身瞄准 →", guide), "HintLook", 7,
                         robotMission, inRobot, [robot, facing, inRobot] {
                           if (!inRobot()) return false;
                           Vec3 f = robot->forward();
                           if (!*facing) *facing = f;
                           // For level directions this dot product is the cosine of the turn: 15
                           // degrees gives 0.97 and isn't enough, 25 gives 0.91 and is. The first
                           // call compares the facing with itself.
                           return f.x * (*facing)->x + f.z * (*facing)->z < 0.94f;  // about 20 degrees
                         }});
  // Firing and launching are detected through what they show: the muzzle flash and the reload bar.
  // If buildHud renames either image, the lookup has to follow, or its hint's condition stays
  // false.
  ObjRef flash = robotUI->find("img1"), reload = robotUI->find("img");
  guide.steps.push_back({hint(e, root, "Fire", "按住右下角的 开火 射击敌人 ↘", guide), "HintFire", 7,
                         robotMission, inRobot, [flash] { return flash && flash->activeSelf(); }});
  guide.steps.push_back({hint(e, root, "Missile", "点 导弹 发射导弹, 发射后需要装填 ↘", guide), "HintMissile",
                         7, robotMission, inRobot, [reload] { return reload && reload->activeSelf(); }});
}

}  // namespace pm::gameplay
