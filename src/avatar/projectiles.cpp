/*
 * Moves the spawned projectiles and decides what each contact does, by the tag of the object
 * touched. Awake gives a bullet or missile its velocity and its end of life; OnTriggerEnter then
 * leaves effects, blows up cars or hides the robot two levels above the hit zone and counts the
 * kill. A bullet asks the robot's armour first, a missile does not. The run-over part works by
 * collision instead: it counts at once and leaves the rest of the robot's end to delayed calls.
 */
#include "avatar/projectiles.h"

#include <algorithm>

#include "avatar/kill_count.h"
#include "mission/hit_mark_color.h"
#include "mission/level_managers.h"
#include "mission/mission_catalogue.h"
#include "platform/anim/animator.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/nav_mesh_agent.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/camera_shake.h"
#include "platform/shooter/armour.h"

namespace pm {

PM_DEFINE_COMPONENT(bullet, ::pm::Component, [](auto&) {})
PM_DEFINE_COMPONENT(MissileScript, ::pm::Component,
                    [](auto& c) { c.op("flarefalse", &MissileScript::flarefalse); })
PM_DEFINE_COMPONENT(NewBehaviourScript, ::pm::Component, [](auto& c) {
  c.op("Diedelay", &NewBehaviourScript::Diedelay);
  c.op("KinematicFalse", &NewBehaviourScript::KinematicFalse);
  c.op("hide", &NewBehaviourScript::hide);
})

namespace {
// Throws on a missing body, so callers can use the reference without a check.
Rigidbody& bodyOf(GameObject& g) {
  Ref<Rigidbody> rb = g.getComponent<Rigidbody>();
  if (!rb) throw SceneError(g.name() + " has no rigid body");
  return *rb;
}

// The robot's root is the hit zone's grandparent.
GameObject& grandparentOf(GameObject& part) {
  ObjRef p = part.parent();
  if (!p) throw SceneError(part.name() + " has no parent");
  ObjRef gp = p->parent();
  if (!gp) throw SceneError(part.name() + " has no grandparent");
  return *gp;
}

// A blast shakes the view by how near it is: hard at the camera, nothing from 25 m.
void blastShake(Engine& engine, Vec3 at) {
  Ref<Camera> view;
  // The first active camera is taken, and a later active one replaces it only if it is marked
  // main.
  for (Ref<Camera> c : engine.findObjectsOfType<Camera>()) {
    if (c->gameObject().activeInHierarchy() && (!view || c->main)) view = c;
  }
  if (!view) return;
  // At 12.5 m near is 0.5 and the trauma 0.8 * 0.25 = 0.2; at the camera it is 0.8. The clamp to
  // zero matters because squaring a negative value would make far blasts shake again.
  const float near = std::max(0.0f, 1 - distance(view->gameObject().position(), at) / 25);
  engine.extension<CameraShake>().addTrauma(0.8f * near * near);
}

// The effect's removal is scheduled here, so callers keep no handle to it.
void spawnEffect(Engine& engine, const char* resource, Vec3 at, double life) {
  ObjRef effect = engine.spawn(engine.loadResource(resource), at);
  engine.destroy(effect, life);
}
}  // namespace

// ---- bullet

void bullet::Awake() {
  bodyOf(gameObject()).setVelocity(gameObject().up() * kSpeed);
  engine().destroy(object(), kLife);
  EText = engine().findWithTag("Count");
}

// Whether a robot's armour stood in this bullet's way into `zone` (none: onto a plate of it): then
// it sparks on the plate and the bullet is spent.
bool bullet::stoppedBy(Armour& armour, const GameObject* zone) {
  Vec3 dir = gameObject().up().normalized();
  // From where it was a step and a bit ago: its contacts come from the stretch it flew.
  Vec3 from = gameObject().position() - dir * (kSpeed * 2.5f * static_cast<float>(Engine::kFixedStep));
  // The test starts two and a half fixed steps of flight behind the bullet, so a plate it has
  // already passed in this step still counts as in the way.
  std::optional<Vec3> at = armour.shields(from, dir, zone);
  if (!at) return false;
  armour.Hit(*at, dir);  // its ping and spark; the crosshair's tick is for the core
  // The bullet object is not destroyed here: it lives out its time, and this flag keeps it from
  // doing further harm.
  spent_ = true;
  return true;
}

void bullet::OnTriggerEnter(const Contact& contact) {
  if (!contact.other) return;  // gone in this step already (a car a missile blew up)
  GameObject& other = *contact.other;
  if (other.compareTag("Roads") || other.compareTag("traffic")) {
    spawnEffect(engine(), "456", gameObject().position(), 1);
    engine().destroy(object());
  }
  EText = engine().findWithTag("Count");
  // Placed after the road and traffic branch, so a spent bullet still leaves its impact there but
  // can no longer spark, meet armour or count a kill.
  if (spent_) return;
  if (other.compareTag("BulletCollide")) {
    // An obstacle that belongs to an armoured robot is left to the armour alone. Handling ends
    // here even if the plate did not stop the bullet, which then flies on towards the hit zone.
    if (Ref<Armour> armour = other.getComponentInParent<Armour>()) {
      stoppedBy(*armour, nullptr);
      return;
    }
  }
  if (other.compareTag("Flesh")) {
    if (Ref<Armour> armour = other.getComponentInParent<Armour>(); armour && stoppedBy(*armour, &other))
      return;
    if (Ref<HitMarkColor> cross = engine().findObjectOfType<HitMarkColor>()) cross->pulse();
    // The robot's root is found through the zone's parents, so this comes before the zone is
    // destroyed.
    grandparentOf(other).setActive(false);
    engine().destroy(contact.other);
    countProjectileKill(engine(), EText, contact.other, object(), 2);
  }
  if (other.compareTag("BulletCollide")) {
    engine().destroy(engine().spawn(flare, other.position()), 0.5);
    engine().destroy(object(), 2);
  }
}

// ---- missile

void MissileScript::Awake() {
  bodyOf(gameObject()).setVelocity(gameObject().forward() * kSpeed);
  engine().destroy(object(), kLife);
  EText = engine().findWithTag("Count");
}

void MissileScript::explode() {
  MissileS->PlayOneShot(MissileExplosion);
  blastShake(engine(), gameObject().position());
}

void MissileScript::OnTriggerEnter(const Contact& contact) {
  // Another missile of the same step may have blown up what this one touched.
  if (!contact.other) return;
  GameObject& other = *contact.other;
  if (other.compareTag("traffic")) {
    explode();
    // The blast goes where the car is. For a road it goes where the missile is, since a road's own
    // position can be far from the point hit.
    spawnEffect(engine(), "123", other.position(), 4);
    engine().destroy(contact.other);
    engine().destroy(object());
  }
  if (other.compareTag("Roads")) {
    explode();
    spawnEffect(engine(), "123", gameObject().position(), 4);
    engine().destroy(object());
  }
  EText = engine().findWithTag("Count");
  if (other.compareTag("Flesh")) {
    grandparentOf(other).setActive(false);
    int mission = missionOfCounterLabel(engine(), EText.get());
    // Mission 0 is never looked up in the catalogue. It gets the shake without the sound, as does
    // a mission whose row does not ask for the blast.
    if (mission != 0 && missions(engine()).row(mission).missileKillBlast)
      explode();
    else
      blastShake(engine(), gameObject().position());
    if (Ref<HitMarkColor> cross = engine().findObjectOfType<HitMarkColor>()) cross->pulse();
    countProjectileKill(engine(), EText, contact.other, object(), 0);
  }
}

void MissileScript::flarefalse() {
  flare->setActive(false);
}

// ---- run-over hit part

void NewBehaviourScript::Start() {
  obj = false;
}

ObjRef NewBehaviourScript::robotRoot() const {
  return grandparentOf(gameObject()).ref();
}

void NewBehaviourScript::OnCollisionEnter(const Collision& collision) {
  // The car can touch the part again while the robot falls; obj lets the first touch through and
  // no later one.
  if (!collision.other->compareTag("Player") || obj) return;
  GameObject& root = *robotRoot();
  Ref<Animator> fall = root.getComponent<Animator>();
  if (!fall) throw SceneError(root.name() + " has no animator");
  fall->setEnabled(true);
  Invoke("Diedelay", 3);
  // A navigation agent is required of roots with this name; other robots fall without one.
  if (root.name() == "RobotNPC") {
    Ref<NavMeshAgent> agent = root.getComponent<NavMeshAgent>();
    if (!agent) throw SceneError("RobotNPC has no navigation agent");
    agent->baseOffset = -1.5f;
  }
  // The car stands still until KinematicFalse releases it after 2 s, one second before Diedelay
  // hides the robot.
  bodyOf(*Car).setKinematic(true);
  Invoke("KinematicFalse", 2);
  Invoke("hide", 3);
  // Count is shared by all robots, and it is raised first so that RobotKillCount receives the
  // total with this kill in it.
  LevelManagers::Count = LevelManagers::Count + 1;
  Ref<BoxCollider> box = getComponent<BoxCollider>();
  if (!box) throw SceneError(gameObject().name() + " has no box collider");
  // With its box off, the fallen part no longer blocks the car once that is released.
  box->setEnabled(false);
  LevelManagers::ls->RobotKillCount(LevelManagers::Count);
  obj = true;
}

void NewBehaviourScript::Diedelay() {
  robotRoot()->setActive(false);
}
void NewBehaviourScript::KinematicFalse() {
  bodyOf(*Car).setKinematic(false);
}
void NewBehaviourScript::hide() {
  engine().destroy(gameObject().child(0));
}

}  // namespace pm
