// An effect's puffs in motion over its lifetime: each puff (a child with a renderer) moves off
// with its velocity, falls with its gravity, grows or shrinks towards its end scale and fades out
// over the last part of its time; when the lifetime is up every puff is hidden. Only looks:
// it moves, scales and tints the puffs' own objects and nothing the game reads.
#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace pm {

class Particles : public Component {
  PM_COMPONENT(Particles)
 public:
  struct Puff {
    ObjRef object{};
    Vec3 velocity{};        // units per second, in the effect's own axes
    float gravity = 0;      // units per second squared, downwards
    float endScale = 1;     // of the puff's scale when it was spawned, reached at the end
    float growTime = 1;     // share of the lifetime the growth takes (a fireball's burst is quick)
    float fadeFrom = 0.6f;  // share of the lifetime after which it fades...
    float until = 1;        // ...to nothing at this share, and is hidden from then on
    bool onGround = false;  // kept flat on the ground under the effect (a scorch mark)
    Vec3 spin{};            // degrees per second about its own x, y, z while it flies (tumbling)
  };
  float lifetime = 1;  // seconds, the effect's own
  std::vector<Puff> puffs;

  // Seconds since the puffs set off (they set off on the effect's first frame), less any hold.
  double age() const;
  // Holds the puffs where they are for `seconds` of game time (a hit-stop on a wreck).
  void hold(double seconds);
  void Update() override;

 private:
  struct Start {
    Vec3 position, scale;
    Quat rotation;
    float landed = -1;        // seconds when what falls came to rest
    bool aboveGround = true;  // only what starts above the street lands on it
    float alpha = 1;
  };
  std::vector<Start> starts_;
  double born_ = -1;
  double held_ = 0;
  bool over_ = false;
};

// A trail of smoke behind what moves (a missile): every `every` seconds a puff of its own (a root
// object named "Smoke" with Particles) at the current place, which grows and fades over
// `puffLife` and is then destroyed.
class SmokeTrail : public Component {
  PM_COMPONENT(SmokeTrail)
 public:
  float every = 0.04f;
  float puffLife = 0.9f;
  float size = 0.5f;
  Color color{0.62f, 0.62f, 0.64f, 0.8f};
  void Update() override;

 private:
  double last_ = -1;
};

}  // namespace pm
