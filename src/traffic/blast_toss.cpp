/*
 * Turns a trigger contact with a tagged car into a free-flying wreck. The contact handler passes
 * the car and the blast point to the toss, which copies the car's drawn shapes in charred colours
 * onto a new object, gives that a collider and a body, and sets its velocities directly. Both
 * smoke trails start disabled; a small timer component on the wreck enables them later and then
 * switches itself off. Removal is scheduled during the toss, so nothing has to keep track of the
 * wreck.
 */
#include "traffic/blast_toss.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particles.h"

namespace pm {

PM_DEFINE_COMPONENT(BlastToss, ::pm::Component, [](auto&) {})
PM_DEFINE_COMPONENT(WreckFire, ::pm::Component, [](auto&) {})

namespace {
constexpr Color kSoot{0.09f, 0.085f, 0.08f, 1};
constexpr float kCharred = 0.75f;  // how much of the paint is burnt to soot
constexpr float kWreckMass = 900;

// Moves each channel three quarters of the way to soot: a red of 1 becomes 1 + (0.09 - 1) * 0.75 =
// 0.3175. Alpha is forced to 1, so see-through paint comes out opaque.
Color charred(Color c) {
  return {c.r + (kSoot.r - c.r) * kCharred, c.g + (kSoot.g - c.g) * kCharred,
          c.b + (kSoot.b - c.b) * kCharred, 1};
}

// Copies every shape drawn under `from` into `into`, placed as it is relative to `root`.
void copyShapes(Engine& e, const GameObject& from, const GameObject& root, GameObject& into) {
  // For a unit rotation the conjugate is the inverse, so this takes world offsets into the root's
  // frame.
  const Quat back = root.rotation().conjugate();
  for (const ObjRef& c : from.children()) {
    // An inactive child is skipped with everything below it, so unlit light groups leave nothing
    // on the wreck.
    if (!c || !c->activeInHierarchy()) continue;
    if (Ref<MeshRenderer> r = c->getComponent<MeshRenderer>();
        r && r->enabled() && r->shape != MeshShape::None) {
      Color paint = r->materials.empty() ? Color{} : r->materials.front().color;
      // Parts hang directly under the wreck however deep the original sat, hence the placement
      // relative to the root and not to the parent.
      GameObject& part = makeShape(e, c->name(), into.ref(), r->shape, r->size, charred(paint),
                                   back.rotate(c->position() - root.position()), back * c->rotation());
      part.setLocalScale(c->localScale());
    }
    // Recurses even when the child itself draws nothing, since its own children may.
    copyShapes(e, *c, root, into);
  }
}

SmokeTrail& trail(GameObject& g, const char* name, float every, float life, float size, Color color,
                  Surface surface, float rise, float endScale) {
  SmokeTrail& t = g.addComponent<SmokeTrail>();
  t.name = name;
  t.every = every;
  t.puffLife = life;
  t.size = size;
  t.color = color;
  t.surface = surface;
  t.rise = rise;
  t.endScale = endScale;
  t.offset = {0, 0.9f, 0};
  t.setEnabled(false);
  return t;
}
}  // namespace

void BlastToss::OnTriggerEnter(const Contact& contact) {
  // Another missile of the same step may have blown the car up already.
  if (!contact.other || !contact.other->compareTag(carTag)) return;
  toss(engine(), *contact.other, gameObject().position(), *this);
}

ObjRef BlastToss::toss(Engine& e, const GameObject& car, Vec3 blastAt, const BlastToss& how) {
  GameObject& wreck = e.createObject("Wreck");
  wreck.setPosition(car.position());
  wreck.setRotation(car.rotation());
  copyShapes(e, car, car, wreck);
  Vec3 chassis{1.8f, 0.6f, 4.0f};
  for (const Ref<BoxCollider>& box : car.getComponents<BoxCollider>()) {
    // The first solid box is the chassis; the sensor is a trigger and would make the wreck far too
    // long. The size above serves a car with no solid box.
    if (!box->isTrigger()) {
      chassis = box->size();
      break;
    }
  }
  wreck.addComponent<BoxCollider>().setSize(chassis);
  Rigidbody& body = wreck.addComponent<Rigidbody>();
  body.setMass(kWreckMass);
  Vec3 away = car.position() - blastAt;
  away.y = 0;
  // A blast within 0.1 units horizontally gives no usable direction, so the car's own heading
  // stands in and nothing is normalized from near zero.
  away = away.length() > 0.1f ? away.normalized() : car.rotation().forward();
  body.setVelocity(away * how.awaySpeed + Vec3{0, how.upSpeed, 0});
  // Which way it rolls follows where it was hit from, so neighbouring wrecks differ.
  const float side =
      away.x * car.rotation().right().x + away.z * car.rotation().right().z >= 0 ? 1.0f : -1.0f;
  body.setAngularVelocity(car.rotation().forward() * (how.spin * side) +
                          car.rotation().right() * (how.spin * 0.5f));

  trail(wreck, "Flames", 0.05f, 0.6f, 0.9f, {1, 0.55f, 0.15f, 0.85f}, Surface::Glow, 2.0f, 2.2f);
  trail(wreck, "Smoke", 0.14f, 2.8f, 1.1f, {0.2f, 0.2f, 0.2f, 0.6f}, Surface::Plain, 1.6f, 3.5f);
  wreck.addComponent<WreckFire>().igniteAt = e.time() + how.igniteAfter;
  // The delay runs from the toss, not from ignition: with the defaults the flames show for about 8
  // - 0.6 = 7.4 seconds.
  e.destroy(wreck.ref(), how.burnFor);
  return wreck.ref();
}

void WreckFire::Update() {
  if (engine().time() < igniteAt) return;
  for (const Ref<SmokeTrail>& t : gameObject().getComponents<SmokeTrail>()) t->setEnabled(true);
  // Ends the polling, so the trails are enabled only once.
  setEnabled(false);
}

}  // namespace pm
