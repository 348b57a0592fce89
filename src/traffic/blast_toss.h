// A traffic car a missile blows up does not just vanish: on the blast a burnt-out copy of it (its
// shapes, charred) is thrown up and spun by an impulse and a torque on a body of its own, comes
// down on the street under the physics, catches fire, burns a while and is cleared. The car itself
// goes as the rules say; the wreck is only looks (no tag, nothing counts it).
//
// Put on what blows traffic up (the missile), ahead of the component that destroys the car, so it
// sees the car before it goes.
#pragma once

#include <string>

#include "platform/engine/engine_fwd.h"
#include "platform/engine/math.h"

namespace pm {

class BlastToss : public Component {
  PM_COMPONENT(BlastToss)
 public:
  std::string carTag = "traffic";
  float upSpeed = 7;         // m/s the blast gives the wreck upwards...
  float awaySpeed = 3;       // ...and away from where it went off
  float spin = 6;            // rad/s about its length, with half that about its width
  double igniteAfter = 0.6;  // seconds in the air before the flames take
  double burnFor = 8;        // seconds the wreck lies burning before it is cleared

  void OnTriggerEnter(const Contact& contact) override;
  // The wreck of `car` thrown from `blastAt` (what a missile's contact makes).
  static ObjRef toss(Engine& engine, const GameObject& car, Vec3 blastAt, const BlastToss& how);
};

// On the wreck: lights its flames and smoke once it has flown for a moment.
class WreckFire : public Component {
  PM_COMPONENT(WreckFire)
 public:
  double igniteAt = 0;  // game time
  void Update() override;
};

}  // namespace pm
