// An effect's puffs in motion over its lifetime: each puff (a child with a renderer) sets off after
// its delay, moves off with its velocity, falls with its gravity (bouncing on the street if it is
// told to, then lying there), grows or shrinks towards its end scale, runs through its colours and
// fades out over the last part of its time, and a light on it dims with it; when the lifetime is
// up every puff is hidden. Only looks: it moves, scales and tints the puffs' own objects and
// nothing the game reads. The puffs are plain renderers, so a burst of fifty is fifty instances of
// one mesh in the renderer's instanced runs.
#pragma once

#include <optional>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/render/material.h"

namespace pm {

class Particles : public Component {
  PM_COMPONENT(Particles)
 public:
  // Colours a puff runs through: from its own to `mid` at share `midAt` of its time, then to `end`
  // (a fireball's white-hot, orange, soot). The alpha stays the fade's.
  struct Ramp {
    Color mid, end;
    float midAt = 0.3f;
  };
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
    float delay = 0;        // seconds after the effect starts that it sets off (hidden until then);
                            // the shares above count from there
    float bounce = 0;       // share of its falling speed it keeps upwards when it hits the street
    std::optional<Ramp> ramp = std::nullopt;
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
    Vec3 from, velocity;      // the arc it flies now: from where, at what speed...
    float since = 0;          // ...since when (its own seconds); a bounce starts a new one
    float landed = -1;        // its own seconds when what falls came to rest
    bool aboveGround = true;  // only what starts above the street lands on it
    bool waiting = false;     // hidden until its delay is over
    Color color;
    float intensity = 0;  // of a light on it
  };
  void move(const Puff& p, Start& s, GameObject& g, float t);
  std::vector<Start> starts_;
  double born_ = -1;
  double held_ = 0;
  bool over_ = false;
};

// A trail of smoke behind what moves (a missile), or the flames and smoke over what burns: every
// `every` seconds a puff of its own (a root object named `name` with Particles) at the current
// place, which rises, grows and fades over `puffLife` and is then destroyed.
class SmokeTrail : public Component {
  PM_COMPONENT(SmokeTrail)
 public:
  float every = 0.04f;
  float puffLife = 0.9f;
  float size = 0.5f;
  Color color{0.62f, 0.62f, 0.64f, 0.8f};
  const char* name = "Smoke";
  Surface surface = Surface::Plain;
  float rise = 0.6f;  // units per second
  float endScale = 3.5f;
  Vec3 offset;  // from the object, in world axes
  void Update() override;

 private:
  double last_ = -1;
};

}  // namespace pm
