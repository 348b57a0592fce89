// The mission controller of the mission scene "GamePlay": on creation it turns the scene into the
// stored mission (car at the start marker, counter label, mission group, objective typed while
// time is frozen), runs the start sequence after OK, counts kills towards the target, and owns
// every way out: completion, failure, pause, restart, next, main menu and the revive.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine_fwd.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace pm {

class PlayerHealth;
class Timer;

class LevelManagers : public Component {
  PM_COMPONENT(LevelManagers)
 public:
  // Class-wide state of the running mission.
  static int Count;              // kills in the running mission
  static Ref<LevelManagers> ls;  // the current mission controller

  int uservalue = 0;  // the mission number read from "LevelNo"

  // Mission start.
  std::vector<Ref<Text>> CountTexts;  // counter labels, entry N-1 for mission N
  std::vector<ObjRef> Level_Start_Point;
  std::vector<ObjRef> Levels;  // mission groups (each carries its countdown)
  ObjRef Car, Carcam, Objective;
  Ref<Text> msgtext;
  Ref<AudioSource> txt_sound;
  std::shared_ptr<AudioClip> type_clip;
  // Enemy groups by mission, entry N-1 for mission N (none where the mission has no enemies); the
  // named fields are the same groups of missions 2..10. Both are filled by setEnemyGroup.
  std::vector<ObjRef> EnemyGroups;
  ObjRef L2_Enemy, L3_Enemy, L4_Enemy, L5_Enemy, L6_Enemy, L7_Enemy, L8_Enemy, L9_Enemy, L10_Enemy;
  ObjRef walkRobot, Vehicle, fadee, CarFPS;

  // Outcomes.
  ObjRef CarSoundon;  // carries the player car's police lights
  int value1 = 0;     // police-lights button: 0 when the next press turns them off
  ObjRef LevelCompleteDialouge, Pause_Dialouge_Box, Levelfield, Rate_us_Dialouge;
  Ref<Text> Reason;         // the failed panel's line saying why
  Ref<Text> Result;         // the complete panel's time left and kills
  ObjRef CampaignComplete;  // shown once, before the complete panel, when mission 10 is first won
  Ref<Text> CampaignStats;  // its kills and time

  // Countdown and revive.
  ObjRef RewardedTimerVideoDialogue, NoVideoAvailableDialogue;
  Ref<Image> reviveTimeBar;
  ObjRef Levelss;
  Ref<Timer> tc;
  Ref<PlayerHealth> robotHealth;  // the robot form's health, which a revive fills again

  void Awake() override;
  void Start() override;
  // Keeps the complete panel's result line in step with the countdown it reads.
  void Update() override;

  void setEnemyGroup(int mission, ObjRef group);

  Routine WriteObjectiveText(std::string objectiveText);
  void onObjOK();
  void VehicleRobot();
  void aainconvert();
  void again();
  void CarFps();
  void fade();

  void RobotKillCount(int x);
  void onComplete();
  void CompleteTimescaledelay();
  void Pause();
  void Resume();
  void PauseDelay();
  void Restart();
  void Next();
  void MainMenu();
  void rate_us();
  void Later();
  void levelcomoletedilaouge();
  void LevelField();
  void fieldDelay();
  void CarSoundOn();

  void RewardedVideoDialogueShow(std::string check);
  void AfterTimerWatchVideo();
  void OkButtonNoVideoAvailable();
  // The no-video dialog came up: like the mission's panels it holds time until it goes.
  void NoVideoShown();
  // The robot form's health ran out: the mission fails exactly as when its time is up.
  void RobotHealthOut();
  // Leaves the campaign-complete screen for the usual complete panel.
  void CampaignContinue();

  enum class FailReason { TimeUp, Destroyed };
  FailReason failReason() const { return failReason_; }
  static const char* reasonText(FailReason r);

  // Test fixtures start each run afresh, as a new launch of the app would.
  static void ResetClassState();

 private:
  // What holds game time at 0 right now. While anything does, nothing the player can do lets time
  // run: resuming, the reward answer and OK each resume only when nothing else holds it.
  enum Hold : unsigned { kObjective = 1, kPaused = 2, kComplete = 4, kFailed = 8 };
  bool panelsHoldTime() const { return (holds_ != 0 || noVideoShown()) && !leaving_; }
  bool noVideoShown() const;
  void resumeTime();
  // Taking a way out of the mission: its pending freezes and its countdown end first, so that
  // nothing stops the loading gate, and no second way out is taken.
  bool leave();

  Ref<class PoliceLights> lights() const;
  void setLights(bool on);

  // How the mission ended, if it has: the first outcome wins, so a death in the seconds before
  // the complete panel cannot fail a finished mission, nor a late kill complete a failed one.
  // A revive takes the failure back, and a target reached while failed then completes.
  enum class Outcome { None, Complete, Failed };

  unsigned holds_ = 0;
  bool leaving_ = false;
  Outcome outcome_ = Outcome::None;
  bool wonWhileFailed_ = false;
  bool destroyed_ = false;  // the failure on its way came from the robot's health
  FailReason failReason_ = FailReason::TimeUp;
  double playStart_ = 0;  // game time when OK started the mission

  void showCompletePanel();
  void showResult();
};

}  // namespace pm
