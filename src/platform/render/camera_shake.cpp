/*
 * Turns trauma and kicks into a rotation offset for the camera, and can freeze the drawn pose for
 * a while. Each effect is stored as a value with the real time it was set, and its decay is worked
 * out when asked for, so nothing needs updating per frame.
 */
#include "platform/render/camera_shake.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/engine/engine.h"

namespace pm {
namespace {

// A smooth value in -1..1 along t: hashed lattice values blended with a smoothstep, one lane per
// seed so the three axes move apart.
float lattice(int32_t i, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(i) * 0x9E3779B1u ^ seed * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  // The low 16 bits map 0 to -1 and 65535 to 1.
  return static_cast<float>(h & 0xFFFFu) / 32767.5f - 1;
}

float noise(double t, uint32_t seed) {
  // Floor, unlike a plain cast, keeps the fraction in 0..1 for negative t as well. At t = 2.25 the
  // fraction 0.25 smooths to about 0.156 of the way from lattice value 2 to 3.
  double f = std::floor(t);
  float u = static_cast<float>(t - f);
  u = u * u * (3 - 2 * u);
  auto i = static_cast<int32_t>(f);
  return lattice(i, seed) + (lattice(i + 1, seed) - lattice(i, seed)) * u;
}

}  // namespace

float CameraShake::trauma() const {
  float left = trauma_ - decayPerSecond * static_cast<float>(engine_.realTime() - since_);
  return std::max(left, 0.0f);
}

void CameraShake::addTrauma(float amount) {
  if (!(amount > 0)) return;  // also refuses NaN
  // What is left must be read before the timestamp moves, or the decay so far would be lost.
  trauma_ = std::min(trauma() + amount, 1.0f);
  since_ = engine_.realTime();
}

void CameraShake::kick(float pitchDegrees, float yawDegrees) {
  if (!std::isfinite(pitchDegrees) || !std::isfinite(yawDegrees)) return;
  kick_ = kickLeft() + Vec3{pitchDegrees, yawDegrees, 0};
  kickedAt_ = engine_.realTime();
}

Vec3 CameraShake::kickLeft() const {
  // Also keeps the division below from a zero length.
  if (kickSeconds <= 0) return {};
  // Out at once, then eased back: fast at first, settling at the end.
  const float left = 1 - static_cast<float>(engine_.realTime() - kickedAt_) / kickSeconds;
  // Halfway through, a quarter of the kick remains. Without the sign test the square would grow
  // again after the end.
  return left > 0 ? kick_ * (left * left) : Vec3{};
}

Quat CameraShake::offset() const {
  const float k = std::max(scale, 0.0f);
  const Vec3 kicked = kickLeft() * k;
  const Quat kickTurn = kicked.x != 0 || kicked.y != 0 ? Quat::euler(kicked.x, kicked.y, 0) : Quat{};
  float t = trauma();
  // Squared, so trauma 0.5 shakes at a quarter of full strength.
  float strength = t * t * k;
  if (strength <= 0) return kickTurn;
  double at = engine_.realTime() * frequency;
  return kickTurn * Quat::euler(maxDegrees.x * strength * noise(at, 1),
                                maxDegrees.y * strength * noise(at, 2),
                                maxDegrees.z * strength * noise(at, 3));
}

void CameraShake::hold(double seconds) {
  if (!(seconds > 0)) return;
  // A shorter hold never cuts a longer one: until 12 stays 12 when 0.5 s is asked at 11.
  holdUntil_ = std::max(holdUntil_, engine_.realTime() + seconds);
}

bool CameraShake::holding() const {
  return engine_.realTime() < holdUntil_;
}

void CameraShake::drawnPose(Vec3& eye, Quat& rotation) {
  // With no pose recorded yet, the first call goes through even during a hold, and its pose is the
  // one then held.
  if (holding() && poseKnown_) {
    eye = heldEye_;
    rotation = heldRotation_;
    return;
  }
  heldEye_ = eye;
  heldRotation_ = rotation;
  poseKnown_ = true;
}

}  // namespace pm
