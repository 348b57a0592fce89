/*
 * Computes world transforms on demand by composing local ones down from the root, so moving a
 * parent needs no write to its children. World setters convert into the parent's frame and end in
 * the local setters, which stamp each change from a counter shared by the whole engine. Family
 * links are ids resolved through the engine, so a destroyed relative reads as absent. Tag
 * indexing, activation and attaching components are handed to the engine, which runs the lifecycle
 * steps.
 */
#include "platform/engine/game_object.h"

#include <algorithm>

#include "platform/engine/engine.h"

namespace pm {

namespace {
using Pose = GameObject::Pose;

Vec3 scaled(Vec3 a, Vec3 b) {
  return {a.x * b.x, a.y * b.y, a.z * b.z};
}
Vec3 unscaled(Vec3 a, Vec3 b) {
  // A zero scale has no inverse, so that axis becomes 0 instead of infinite: (6, 4, 5) over (2, 0,
  // 1) gives (3, 0, 5).
  auto div = [](float v, float s) { return s != 0 ? v / s : 0.0f; };
  return {div(a.x, b.x), div(a.y, b.y), div(a.z, b.z)};
}

}  // namespace

GameObject::Pose GameObject::worldPose() const {
  const GameObject* par = parent().get();
  return poseUnder(par ? par->worldPose() : Pose{});
}

GameObject::Pose GameObject::poseUnder(const Pose& parentPose) const {
  Pose p = parentPose;
  // The position must be composed first, while p still holds the parent's rotation and scale.
  // Under an unrotated parent at (10, 0, 0) with scale 2, a local (1, 0, 0) lands at (12, 0, 0).
  p.position = p.position + p.rotation.rotate(scaled(localPos_, p.scale));
  p.rotation = (p.rotation * localRot_).normalized();
  p.scale = scaled(p.scale, localScale_);
  return p;
}

// Undoes transformPoint in reverse order: translation, rotation, then scale.
Vec3 GameObject::Pose::inverseTransformPoint(Vec3 world) const {
  return unscaled(rotation.conjugate().rotate(world - position), scale);
}

const std::string& GameObject::tag() const {
  return engine_->tagName(tag_);
}

void GameObject::setTag(std::string_view tag) {
  int t = engine_->tagIndex(tag);
  if (t < 0) throw SceneError("tag \"" + std::string(tag) + "\" is not registered");
  if (t == tag_) return;
  int old = tag_;
  tag_ = t;
  // Called once tag_ holds the new value, with the old one passed along so the object can leave
  // its former index.
  engine_->indexTag(*this, old);
}

bool GameObject::compareTag(std::string_view tag) const {
  int t = engine_->tagIndex(tag);
  if (t < 0) throw SceneError("tag \"" + std::string(tag) + "\" is not registered");
  return t == tag_;
}

void GameObject::setActive(bool on) {
  engine_->setObjectActive(*this, on);
}

void GameObject::surviveLoads() {
  GameObject* r = root().get();
  (r ? r : this)->surviveLoads_ = true;
}

bool GameObject::survivesLoads() const {
  // The mark is read from the current root, so moving an object below another root changes the
  // answer.
  GameObject* r = root().get();
  return (r ? r : this)->surviveLoads_;
}

// ---- transform

void GameObject::setLocalPosition(Vec3 p) {
  localPos_ = p;
  localStamp_ = ++engine_->stampCounter_;
}

void GameObject::setLocalRotation(Quat q) {
  localRot_ = q.normalized();
  localStamp_ = ++engine_->stampCounter_;
}

void GameObject::setLocalScale(Vec3 s) {
  localScale_ = s;
  localStamp_ = ++engine_->stampCounter_;
}

Vec3 GameObject::position() const {
  return worldPose().position;
}
Quat GameObject::rotation() const {
  return worldPose().rotation;
}

void GameObject::setPosition(Vec3 p) {
  GameObject* par = parent().get();
  if (!par) return setLocalPosition(p);
  Pose pp = par->worldPose();
  // Inverse of poseUnder: below a parent at (10, 0, 0) with scale 2, world (12, 0, 0) becomes
  // local (1, 0, 0). On an axis where the parent's scale is zero the local value becomes 0.
  setLocalPosition(unscaled(pp.rotation.conjugate().rotate(p - pp.position), pp.scale));
}

void GameObject::setRotation(Quat q) {
  GameObject* par = parent().get();
  if (!par) return setLocalRotation(q);
  setLocalRotation(par->worldPose().rotation.conjugate() * q);
}

void GameObject::lookAt(Vec3 target) {
  Vec3 dir = target - position();
  // A target at the object's own position gives no direction, so the rotation is kept.
  if (dir.length() > 1e-6f) setRotation(Quat::lookRotation(dir));
}

Vec3 GameObject::transformPoint(Vec3 local) const {
  Pose p = worldPose();
  return p.position + p.rotation.rotate(scaled(local, p.scale));
}

uint64_t GameObject::transformStamp() const {
  uint64_t stamp = 0;
  // Stamps come from one rising counter, so a new move anywhere on the chain exceeds the old
  // maximum: with own stamp 5 and parent stamp 9 the result is 9, and the next move of either
  // yields more.
  for (const GameObject* g = this; g; g = g->parent().get()) stamp = std::max(stamp, g->localStamp_);
  return stamp;
}

// ---- hierarchy

ObjRef GameObject::parent() const {
  return ObjRef(engine_, parent_);
}

void GameObject::setParent(ObjRef newParent, bool keepWorldPose) {
  GameObject* np = nullptr;
  if (newParent.id()) {
    np = newParent.get();
    if (!np) throw SceneError("cannot parent \"" + name_ + "\" to an absent object");
    // A cycle would make the walks up the parent chain endless.
    if (np == this || np->isDescendantOf(*this))
      throw SceneError("cannot parent \"" + name_ + "\" below itself");
  }
  GameObject* old = parent().get();
  if (old == np) return;
  // Taken before the links change, while the old parent still defines it.
  Pose pose = worldPose();
  if (old) std::erase(old->children_, id_);
  parent_ = np ? np->id_ : Id{};
  if (np) np->children_.push_back(id_);
  // Position and rotation are kept but localScale_ is not adjusted, so moving below a parent of
  // scale 2 doubles the world scale.
  if (keepWorldPose) {
    setPosition(pose.position);
    setRotation(pose.rotation);
  } else {
    // Restamped even though no local value changed, because the world pose may have.
    localStamp_ = ++engine_->stampCounter_;
  }
  if (building_ || destroyed_) return;
  bool shouldBeActive = activeSelf_ && (!np || np->activeInHierarchy_);
  if (shouldBeActive && !activeInHierarchy_) engine_->propagateActivation(*this);
  if (!shouldBeActive && activeInHierarchy_) engine_->propagateDeactivation(*this);
}

ObjRef GameObject::child(long long index) const {
  return ObjRef(engine_, at(children_, index, "child"));
}

std::vector<ObjRef> GameObject::children() const {
  std::vector<ObjRef> out;
  // A destroyed child stays listed until its teardown, so some of these handles may read as
  // absent.
  for (Id c : children_) out.emplace_back(engine_, c);
  return out;
}

ObjRef GameObject::root() const {
  const GameObject* g = this;
  while (GameObject* p = g->parent().get()) g = p;
  return g->ref();
}

bool GameObject::isDescendantOf(const GameObject& other) const {
  for (GameObject* p = parent().get(); p; p = p->parent().get()) {
    if (p == &other) return true;
  }
  return false;
}

ObjRef GameObject::find(std::string_view path) const {
  const GameObject* at = this;
  size_t start = 0;
  // Each turn matches one path segment against direct children. The last segment sets start past
  // the end, which ends the loop; an empty path looks for a child with an empty name.
  while (at && start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    std::string_view part = path.substr(start, slash - start);
    const GameObject* next = nullptr;
    for (Id c : at->children_) {
      GameObject* k = engine_->objectAt(c);
      if (k && k->name_ == part) {
        next = k;
        // The first match is final: if two children are named A and only the second holds B, "A/B"
        // is not found.
        break;
      }
    }
    at = next;
    start = slash + 1;
  }
  return at ? at->ref() : ObjRef();
}

// ---- components

Component& GameObject::attach(std::unique_ptr<Component> c) {
  if (destroyed_) throw SceneError("cannot add a component to destroyed \"" + name_ + "\"");
  return engine_->attachComponent(*this, std::move(c));
}

void GameObject::componentsInChildren(std::vector<Component*>& out, bool activeOnly) const {
  for (Component* c : components_) {
    if (!c->step_.destroyed) out.push_back(c);
  }
  for (Id id : children_) {
    GameObject* k = engine_->objectAt(id);
    // Tests each descendant's own flag and never this object's, so an inactive starting object
    // still yields its components.
    if (k && (!activeOnly || k->activeSelf_)) k->componentsInChildren(out, activeOnly);
  }
}

}  // namespace pm
