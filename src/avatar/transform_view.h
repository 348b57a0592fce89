// The camera of a transformation: for its 2 s the car's camera leaves its spring arm and swings
// about 60 degrees round the transforming model while it closes in on the unfolding parts, slowly
// at first and settling at the end, from wherever the player's view was when the change began
// (behind the car, or over the robot's shoulder), round the side the sun lights. Only the view: the game's
// clock and the transformation's own timings are untouched. When the new form takes the view (the arm gets a
// new target, or the camera is switched off), the spring arm has the camera again.
#pragma once

#include "platform/engine/engine_fwd.h"
#include "platform/engine/math.h"

namespace pm {

class TransformView : public Component {
  PM_COMPONENT(TransformView)
 public:
  float duration = 2;          // seconds, the transformation's
  float orbitDegrees = 60;     // round the model, over the whole change
  float closeDistance = 3.8f;  // from the parts' middle at the end, units
  float closeHeight = 2.6f;    // above the model at the end
  float lookHeight = 1.6f;     // the point above the model it looks at (the robot's waist)

  // From the pose the player saw (`eye`), round `model` from now.
  void begin(ObjRef model, Vec3 eye);
  bool running() const { return static_cast<bool>(model_); }
  void Update() override;
  void OnDisable() override;

 private:
  void end();
  ObjRef model_;
  double started_ = 0;
  float fromAngle_ = 0, fromDistance_ = 0, fromHeight_ = 0;
  float turn_ = 0;  // radians, signed: which way round
};

}  // namespace pm
