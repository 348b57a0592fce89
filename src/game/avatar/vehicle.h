// The drivable car's own component: keeps the robot's player object riding along with the car,
// finishes mission 1 when the car reaches the police station's goal trigger, and drives the car's
// sound: the engine note from the driven wheels' revolutions through a gearbox, tyre squeal on
// hard braking and sharp turns, and a crash on collisions from three weights by the impact's size.
#pragma once

#include <array>
#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/engine_note.h"
#include "platform/engine/engine_fwd.h"

namespace pm {

class LevelManagers;

// Engine revolutions from the driven wheels' revolutions: five gears that shift up near the red
// line and down when the revolutions sag, so accelerating rises, drops at each change and rises
// again. Standing still, the throttle revs the engine against the clutch.
struct Gearbox {
  static constexpr float kIdle = 850, kShiftUp = 5600, kShiftDown = 2400, kMax = 6800;
  int gear = 0;  // 0 is first
  float rpm = kIdle;

  // `wheelRpm`: the driven wheels' revolutions per minute (sign ignored); `throttle` 0..1.
  void step(float wheelRpm, float throttle);
};

class Vehicle : public Component {
  PM_COMPONENT(Vehicle)
 public:
  ObjRef FPS;  // the robot form's player object
  Ref<LevelManagers> lm;
  Ref<EngineNote> engineNote;  // optional: the engine and tyres
  Ref<AudioSource> bodySound;  // optional: plays the crashes
  // A light knock, a crumple and a heavy smash; a collision picks one by its impact.
  std::array<std::shared_ptr<AudioClip>, 3> crashes;
  Gearbox gearbox;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(const Contact& contact) override;
  void OnCollisionEnter(const Collision& collision) override;

 private:
  void driveSound();
  double lastCrash_ = -1e9;
};

}  // namespace pm
