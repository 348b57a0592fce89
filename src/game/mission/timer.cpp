/*
 * Counts down through a chain of one-second waits: Wait calls CountDown, which takes off a second
 * and starts the next wait. Update only copies the current values to the label. At zero the chain
 * ends and the mission controller is told; revive starts a new chain.
 */
#include "game/mission/timer.h"

#include <cmath>
#include <cstdio>

#include "game/mission/level_managers.h"
#include "platform/engine/engine.h"

namespace pm {

PM_DEFINE_COMPONENT(Timer, ::pm::Component, [](auto& c) {
  c.op("CountDown", &Timer::CountDown);
  c.op("revive", &Timer::revive);
  c.op("StopTimer", &Timer::StopTimer);
  c.op("MinusMinute", &Timer::MinusMinute);
  c.op("MinusSeconds", &Timer::MinusSeconds);
  c.op("Halt", &Timer::Halt);
})

std::string floatText(float v) {
  if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e9f) {
    return std::to_string(static_cast<long long>(v));
  }
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
  return buf;
}

void Timer::OnEnable() {
  // Enabling sets time running, so a caller that wants a freeze must apply it afterwards.
  engine().setTimeScale(1);
  lm = engine().findObjectOfType<LevelManagers>();
}

void Timer::Start() {
  startChain();
}

// One chain at a time: a second one would make the countdown tick twice a second.
void Timer::startChain() {
  StopAllCoroutines();
  StartCoroutine(Wait());
}

std::string Timer::label() const {
  std::string text;
  if (Seconds < 10) text = floatText(Minutes) + ":0" + floatText(Seconds);
  if (Seconds > 9) text = floatText(Minutes) + ":" + floatText(Seconds);
  return text;
}

// label gives an empty text when Seconds is not a number; the old text then stays.
void Timer::Update() {
  std::string text = label();
  if (!text.empty()) TimerText->setText(text);
}

Routine Timer::Wait() {
  co_await WaitSeconds{1};
  CountDown();
}

void Timer::CountDown() {
  // Borrows a minute first: 1:00 becomes 0:60, and the subtraction below makes it 0:59.
  if (!(Seconds > 0)) {
    Minutes -= 1;
    Seconds = 60;
  }
  if (Minutes >= 0) Seconds -= 1;
  // 0:01 ticks to 0:00 and reports at once. No new wait is started on this path.
  if (!(Minutes > 0) && !(Seconds > 0)) {
    lm->RewardedVideoDialogueShow("Time");
    return;
  }
  startChain();
}

void Timer::revive() {
  startChain();
}
void Timer::StopTimer() {
  Minutes = 0;
  Seconds = 0;
}
void Timer::MinusMinute() {
  Minutes -= 1;
}
void Timer::MinusSeconds() {
  Seconds -= 1;
}
void Timer::Halt() {
  StopAllCoroutines();
}

}  // namespace pm
