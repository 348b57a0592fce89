// A pedestrian: walks its waypoint loop by setting its rigid body's velocity every physics step,
// stands still outside the traffic zone and while inside any trigger (a car's sensor), plays a
// hit animation after a light bump from anything tagged, and is replaced by a rag doll after a
// bump at 1 unit per second or more from something that moves (the doll wears its clothes and
// falls the way it was pushed). The ground it stands on, whatever its tag, is no bump at all; a
// fixed thing it walks into is only a light one.
#pragma once

#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/engine/engine_fwd.h"
#include "platform/physics/rigidbody.h"

namespace pm {

class S_PedestrainController : public Component {
  PM_COMPONENT(S_PedestrainController)
 public:
  ObjRef path;
  ObjRef startNode;
  Template Ragdoll;  // spawned where the pedestrian is knocked down
  bool isStop = false;
  bool intrigger = false;
  std::vector<ObjRef> nodes;
  int currentNode = 0;
  std::string animation_State = "walk";  // last requested movement: "walk" or "idle"
  float speed = 1.0f;                    // units per second

  // Sets the animator trigger `st`; running is faster than anything else.
  void UpdateAnimator(std::string st);
  void Is_Stop(bool flag);

  void OnEnable() override;
  void Start() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const Collision& collision) override;
  void OnTriggerStay(const Contact& contact) override;
  void OnTriggerExit(const Contact& contact) override;

 private:
  bool isGround(const Collision& collision) const;

  Ref<Animator> anim_;
  Ref<Rigidbody> rb_;
};

}  // namespace pm
