// Mission start: the set-up on creation, the typed objective, OK and the start sequence.
#include "game/ads/channel/ad_empty.h"
#include "game/mission/level_managers.h"
#include "game/mission/mission_catalogue.h"
#include "game/mission/timer.h"
#include "game/progress_keys.h"
#include "kits/vehicle/vehicle_camera.h"
#include "platform/engine/engine.h"
#include "platform/ui/utf16.h"

namespace pm {

// Delayed calls such as Invoke("CarFps", 5) name their method by text, so a method renamed here
// needs the same change in those strings.
PM_DEFINE_COMPONENT(LevelManagers, ::pm::Component, [](auto& c) {
  c.classWide(LevelManagers::ls);
  c.op("onObjOK", &LevelManagers::onObjOK);
  c.op("VehicleRobot", &LevelManagers::VehicleRobot);
  c.op("aainconvert", &LevelManagers::aainconvert);
  c.op("again", &LevelManagers::again);
  c.op("CarFps", &LevelManagers::CarFps);
  c.op("fade", &LevelManagers::fade);
  c.op("RobotKillCount", &LevelManagers::RobotKillCount);
  c.op("onComplete", &LevelManagers::onComplete);
  c.op("CompleteTimescaledelay", &LevelManagers::CompleteTimescaledelay);
  c.op("Pause", &LevelManagers::Pause);
  c.op("Resume", &LevelManagers::Resume);
  c.op("PauseDelay", &LevelManagers::PauseDelay);
  c.op("Restart", &LevelManagers::Restart);
  c.op("Next", &LevelManagers::Next);
  c.op("MainMenu", &LevelManagers::MainMenu);
  c.op("rate_us", &LevelManagers::rate_us);
  c.op("Later", &LevelManagers::Later);
  c.op("levelcomoletedilaouge", &LevelManagers::levelcomoletedilaouge);
  c.op("LevelField", &LevelManagers::LevelField);
  c.op("fieldDelay", &LevelManagers::fieldDelay);
  c.op("CarSoundOn", &LevelManagers::CarSoundOn);
  c.op("RewardedVideoDialogueShow", &LevelManagers::RewardedVideoDialogueShow);
  c.op("AfterTimerWatchVideo", &LevelManagers::AfterTimerWatchVideo);
  c.op("OkButtonNoVideoAvailable", &LevelManagers::OkButtonNoVideoAvailable);
  c.op("NoVideoShown", &LevelManagers::NoVideoShown);
  c.op("RobotHealthOut", &LevelManagers::RobotHealthOut);
  c.op("CampaignContinue", &LevelManagers::CampaignContinue);
})

int LevelManagers::Count = 0;
// Empty until Awake sets it, so code that may run without a mission controller, such as
// MissionMusic::Start, tests it first.
Ref<LevelManagers> LevelManagers::ls;

// Both are static and outlive the instance; without this reset the old kill count and controller
// would still be visible.
void LevelManagers::ResetClassState() {
  Count = 0;
  ls = {};
}

// Sets up the stored mission and ends with time frozen under the objective panel, until onObjOK.
// With no valid mission it returns early, with time running and no panel shown.
void LevelManagers::Awake() {
  Count = 0;
  ls = self<LevelManagers>();
  if (AdEmpty::Instance) {
    Ref<LevelManagers> me = ls;
    // The predicate tests its reference before the call, so an empty one counts as not holding
    // time.
    AdEmpty::Instance->holdTimeWhile(me, [me] { return me && me->panelsHoldTime(); });
  }
  engine().setTimeScale(1);
  uservalue = engine().settings().getInt(keys::LevelNo);
  const MissionCatalogue& catalogue = missions(engine());
  if (!catalogue.has(uservalue)) return;  // nothing stored (or nonsense): no mission is set up

  // Missions count from 1 and the scene lists from 0: mission 3 uses element 2 of CountTexts,
  // Level_Start_Point and Levels.
  const int n = uservalue;
  const MissionRow& m = catalogue.row(n);
  Ref<Text> counter = at(CountTexts, n - 1, "CountTexts");
  counter->gameObject().setActive(true);
  counter->setText(catalogue.counterText(Count, n));

  GameObject& start = *at(Level_Start_Point, n - 1, "Level_Start_Point");
  Car->setPosition(start.position());
  Car->setRotation(start.rotation());

  Ref<VehicleCamera> camera = Carcam->getComponent<VehicleCamera>();
  if (!camera) throw SceneError("Carcam has no vehicle camera");
  camera->target = Car;

  // The group's countdown sets the time scale to 1 when it is activated, so the freeze comes after.
  at(Levels, n - 1, "Levels")->setActive(true);
  // Starts a chain with 1 s before each link: VehicleRobot shows the walking robot, aainconvert
  // brings in the enemies, again hides the robot. Missions with another goal skip it.
  if (m.goal == MissionGoal::Kills) Invoke("VehicleRobot", 1);
  msgtext->setText("");
  engine().setTimeScale(0);
  // The bit notes why time stands still, beside the time scale itself; onObjOK has to clear it
  // before it calls resumeTime.
  holds_ |= kObjective;
  Objective->setActive(true);
  StartCoroutine(WriteObjectiveText(m.objective));
}

// Zeroes the counter a second time, so a kill counted between Awake and Start is dropped.
void LevelManagers::Start() {
  Count = 0;
}

// One UTF-16 unit per 0.1 s of real time, since game time is frozen while the panel is shown.
Routine LevelManagers::WriteObjectiveText(std::string objectiveText) {
  // A character outside the basic plane takes two units. For D83D DE00 the first unit waits and
  // clicks but adds no text; the second adds both, so toUtf8 never gets half of that pair. A high
  // unit at the very end has no partner and is appended alone.
  std::u16string units = toUtf16(objectiveText);
  for (size_t i = 0; i < units.size(); ++i) {
    co_await WaitRealSeconds{0.1};
    txt_sound->PlayOneShot(type_clip);
    char16_t u = units[i];
    bool high = u >= 0xD800 && u <= 0xDBFF;
    bool low = u >= 0xDC00 && u <= 0xDFFF;
    if (high && i + 1 < units.size()) continue;  // its pair is appended with the next unit
    std::u16string piece = (low && i > 0) ? units.substr(i - 1, 2) : units.substr(i, 1);
    msgtext->setText(msgtext->text() + toUtf8(piece));
  }
}

// Hands over from the objective to play. The fade cover goes away after 2 s and CarFPS comes on
// after 5 s.
void LevelManagers::onObjOK() {
  fadee->setActive(true);
  walkRobot->setActive(false);
  Vehicle->setActive(true);
  txt_sound->gameObject().setActive(false);
  Objective->setActive(false);
  holds_ &= ~kObjective;
  // Play time counts from OK, not from scene load: showCompletePanel subtracts this value for the
  // campaign's ending.
  playStart_ = engine().time();
  resumeTime();
  Invoke("CarFps", 5);
  Invoke("fade", 2);
}

void LevelManagers::VehicleRobot() {
  walkRobot->setActive(true);
  Invoke("aainconvert", 1);
}

// Stores the group under its 1-based mission number. Storing mission 5 in an empty list grows it
// to five entries; the four before it stay empty, and aainconvert throws if it needs one of those.
void LevelManagers::setEnemyGroup(int n, ObjRef group) {
  if (n < 1) throw SceneError("no mission " + std::to_string(n) + " for an enemy group");
  if (EnemyGroups.size() < static_cast<size_t>(n)) EnemyGroups.resize(static_cast<size_t>(n));
  EnemyGroups[static_cast<size_t>(n - 1)] = group;
  ObjRef* named[] = {&L2_Enemy, &L3_Enemy, &L4_Enemy, &L5_Enemy, &L6_Enemy,
                     &L7_Enemy, &L8_Enemy, &L9_Enemy, &L10_Enemy};
  // The named fields cover missions 2 to 10: 2 goes to index 0 (L2_Enemy), 10 to index 8
  // (L10_Enemy). Other missions are kept in EnemyGroups alone.
  if (n >= 2 && n - 2 < static_cast<int>(std::size(named))) *named[n - 2] = group;
}

// A kill mission whose row lists no enemies needs no group, yet still goes on to again, which
// hides the walking robot.
void LevelManagers::aainconvert() {
  const MissionCatalogue& catalogue = missions(engine());
  if (!catalogue.has(uservalue) || catalogue.row(uservalue).goal != MissionGoal::Kills) return;
  if (!catalogue.row(uservalue).enemies.empty()) {
    ObjRef group = at(EnemyGroups, uservalue - 1, "EnemyGroups");
    if (!group) throw SceneError("no enemy group for mission " + std::to_string(uservalue));
    group->setActive(true);
  }
  Invoke("again", 1);
}

void LevelManagers::again() {
  walkRobot->setActive(false);
}
void LevelManagers::CarFps() {
  CarFPS->setActive(true);
}
void LevelManagers::fade() {
  fadee->setActive(false);
}

}  // namespace pm
