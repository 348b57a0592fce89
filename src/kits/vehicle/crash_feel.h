// What a crash feels like from the driver's seat, by how hard it was: the camera shakes (more and
// longer the harder: trauma for the engine's CameraShake), sparks fly at the contact and a hard one leaves a
// puff of dust from the dent, and a gamepad with a motor rumbles for a moment. A touch below `softSpeed` is
// nothing. The crash sound is the car's own (its body sound).
#pragma once

#include "platform/engine/engine_fwd.h"
#include "platform/engine/template_ref.h"

namespace pm {

class CrashFeel : public Component {
  PM_COMPONENT(CrashFeel)
 public:
  Template sparks;          // optional: spawned at the contact
  Template dentPuff;        // optional: spawned there too when the crash is at least half as hard as it gets
  float softSpeed = 2.5f;   // m/s of closing speed below which nothing is felt
  float hardSpeed = 25;     // at which everything is at full strength
  double effectLife = 1.0;  // seconds the spawned effects are kept

  // 0 (a touch) .. 1 (as hard as it gets) for a closing speed in m/s.
  float severity(float speed) const;
  // The last crash's severity, and the trauma it gave the camera.
  float lastSeverity() const { return lastSeverity_; }
  float lastTrauma() const { return lastTrauma_; }
  // Crashes felt so far.
  int crashes() const { return crashes_; }

  void OnCollisionEnter(const Collision& collision) override;

 private:
  float lastSeverity_ = 0, lastTrauma_ = 0;
  int crashes_ = 0;
};

}  // namespace pm
