// The drivable car's own component: keeps the robot's player object riding along with the car,
// finishes mission 1 when the car reaches the police station's goal trigger, and drives the car's
// sound: the engine note from the driven wheels' revolutions through a gearbox, tyre squeal on
// hard braking and sharp turns, a thump on collisions scaled by the impact speed.
#pragma once

#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/engine_note.h"
#include "platform/engine/engine.h"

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
  Ref<EngineNote> engineNote;        // optional: the engine and tyres
  Ref<AudioSource> bodySound;        // optional: plays `thump`
  std::shared_ptr<AudioClip> thump;  // a collision
  Gearbox gearbox;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(const Contact& contact) override;
  void OnCollisionEnter(const Collision& collision) override;

 private:
  void driveSound();
};

}  // namespace pm
