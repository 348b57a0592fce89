// The mission countdown, shown as minutes and seconds: one tick per second of game time, so it
// stands still whenever time is frozen. At zero the mission controller fails the mission.
#pragma once

#include "platform/engine/engine_fwd.h"
#include "platform/ui/text.h"

namespace pm {

class LevelManagers;

class Timer : public Component {
  PM_COMPONENT(Timer)
 public:
  Ref<Text> TimerText;
  float Minutes = 0;
  float Seconds = 0;
  Ref<LevelManagers> lm;

  void OnEnable() override;
  void Start() override;
  void Update() override;

  Routine Wait();
  void CountDown();
  // Ticks on from now: the chain still running, if any, is replaced.
  void revive();
  void StopTimer();
  void MinusMinute();
  void MinusSeconds();
  // Ends every tick chain, for a mission being left or failed: no tick or time-up comes after
  // it. The label keeps its value.
  void Halt();

  // The label text for the current values ("1:05", "0:45", "-1:60").
  std::string label() const;

 private:
  void startChain();
};

// The platform's default text of a float: whole values without a decimal point.
std::string floatText(float v);

}  // namespace pm
