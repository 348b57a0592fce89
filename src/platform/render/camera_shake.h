// Camera shake driven by trauma: game code adds trauma (0..1) for a shot, a blast or a hit; the
// drawn camera turns by trauma² times the largest angles, along smooth noise, while trauma decays
// on real time. Squaring keeps small knocks subtle and big ones violent; real time keeps the shake
// going through a hit-stop and settling while the game is paused. Nothing here moves the camera's
// object, so the cameras that follow a car or a robot never see the shake.
#pragma once

#include "platform/engine/engine_extension.h"
#include "platform/engine/engine_fwd.h"
#include "platform/engine/math.h"

namespace pm {

class CameraShake : public EngineExtension {
 public:
  explicit CameraShake(Engine& engine) : engine_(engine) {}

  // Adds to the trauma (capped at 1). Amounts at or below 0 do nothing.
  void addTrauma(float amount);
  // The trauma left now.
  float trauma() const;
  // A kick of the view (a hit's knock): turned at once by these degrees of pitch and yaw, back
  // again within `kickSeconds` of real time. Kicks add up; `scale` scales them like the shake.
  void kick(float pitchDegrees, float yawDegrees);
  // The kick left now: degrees of pitch (x) and yaw (y).
  Vec3 kickLeft() const;
  // The rotation to apply after the camera's own, identity when nothing shakes or kicks.
  Quat offset() const;
  // A hit-stop: the drawn camera keeps the pose it had for `seconds` of real time. Only the view
  // stops; the game's clock runs on.
  void hold(double seconds);
  bool holding() const;
  // The pose to draw from this frame: the camera's own, or the held one during a hit-stop.
  void drawnPose(Vec3& eye, Quat& rotation);

  float scale = 1;                    // the player's setting: 0 turns the shake off, 2 doubles it
  float decayPerSecond = 1.8f;        // full trauma is gone in about 0.55 s
  Vec3 maxDegrees{2.5f, 3.0f, 4.0f};  // pitch, yaw, roll at full trauma
  float frequency = 18;               // noise samples a second
  float kickSeconds = 0.3f;

 private:
  Engine& engine_;
  float trauma_ = 0;
  double since_ = 0;  // the real time trauma_ was set
  Vec3 kick_;
  double kickedAt_ = 0;
  double holdUntil_ = -1;
  bool poseKnown_ = false;
  Vec3 heldEye_;
  Quat heldRotation_;
};

}  // namespace pm
