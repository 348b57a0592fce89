// A scene object: name, tag, own active flag, transform (local position, rotation and scale under
// an ordered parent/children hierarchy) and components in the order they were added.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"

namespace pm {

class GameObject {
 public:
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  Engine& engine() const { return *engine_; }
  ObjRef ref() const { return ObjRef(engine_, id_); }
  Id id() const { return id_; }
  uint64_t creationSeq() const { return seq_; }

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const;
  void setTag(std::string_view tag);  // an unregistered tag is a scene error
  bool compareTag(std::string_view tag) const;
  int tagIndex() const { return tag_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool on);

  // Marks this object's hierarchy (from its root) to survive scene loads.
  void surviveLoads();
  bool survivesLoads() const;

  // Transform.
  Vec3 localPosition() const { return localPos_; }
  Quat localRotation() const { return localRot_; }
  Vec3 localScale() const { return localScale_; }
  void setLocalPosition(Vec3 p);
  void setLocalRotation(Quat q);
  void setLocalScale(Vec3 s);
  // World position, rotation and (lossy) scale, composed root first; no allocation, so movers may
  // read it every step.
  struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::one();
    Vec3 inverseTransformPoint(Vec3 world) const;  // `world` in this frame, scale included
  };
  Pose worldPose() const;
  // The world pose given the parent's: what worldPose composes at each step, for callers that
  // keep the parents' poses of a whole pass.
  Pose poseUnder(const Pose& parentPose) const;
  Vec3 position() const;
  Quat rotation() const;
  void setPosition(Vec3 p);
  void setRotation(Quat q);
  Vec3 forward() const { return rotation().forward(); }
  Vec3 up() const { return rotation().up(); }
  Vec3 right() const { return rotation().right(); }
  void lookAt(Vec3 target);
  Vec3 transformPoint(Vec3 local) const;
  // Changes on every move of this object or an ancestor, so caches (physics) can notice.
  uint64_t transformStamp() const;

  // Hierarchy.
  ObjRef parent() const;
  void setParent(ObjRef parent, bool keepWorldPose = true);
  size_t childCount() const { return children_.size(); }
  ObjRef child(long long index) const;  // past the end is a scene error
  std::vector<ObjRef> children() const;
  ObjRef root() const;
  bool isDescendantOf(const GameObject& other) const;
  // Relative path below this object ("A/B"), inactive objects included; absent when not found.
  ObjRef find(std::string_view path) const;

  // Components.
  template <class T, class... Args>
  T& addComponent(Args&&... args);
  template <class T>
  Ref<T> getComponent() const;
  template <class T>
  std::vector<Ref<T>> getComponents() const;
  // This object's and its descendants' components of type T; `activeOnly` skips inactive descendants.
  template <class T>
  std::vector<Ref<T>> getComponentsInChildren(bool activeOnly = true) const;
  template <class T>
  Ref<T> getComponentInParent() const;
  const std::vector<Component*>& components() const { return components_; }

 private:
  friend class Engine;
  GameObject() = default;
  void componentsInChildren(std::vector<Component*>& out, bool activeOnly) const;
  Component& attach(std::unique_ptr<Component> c);

  Engine* engine_ = nullptr;
  Id id_;
  uint64_t seq_ = 0;
  std::string name_;
  int tag_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool building_ = false;  // created by a builder that has not finished; no lifecycle yet
  bool awaiting_ = false;  // built, active in the hierarchy-to-be, its activation steps still to come
  bool destroyed_ = false;
  bool tornDown_ = false;
  bool surviveLoads_ = false;
  int sceneHandle_ = 0;
  Vec3 localPos_;
  Quat localRot_;
  Vec3 localScale_ = Vec3::one();
  uint64_t localStamp_ = 0;
  Id parent_;
  std::vector<Id> children_;
  std::vector<Component*> components_;  // owned by the engine
};

template <class T, class... Args>
T& GameObject::addComponent(Args&&... args) {
  return static_cast<T&>(attach(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
Ref<T> GameObject::getComponent() const {
  for (Component* c : components_) {
    if (!c->step_.destroyed && componentCast<T>(c)) return Ref<T>(engine_, c->id());
  }
  return {};
}

template <class T>
std::vector<Ref<T>> GameObject::getComponents() const {
  std::vector<Ref<T>> out;
  for (Component* c : components_) {
    if (!c->step_.destroyed && componentCast<T>(c)) out.emplace_back(engine_, c->id());
  }
  return out;
}

template <class T>
std::vector<Ref<T>> GameObject::getComponentsInChildren(bool activeOnly) const {
  std::vector<Component*> all;
  componentsInChildren(all, activeOnly);
  std::vector<Ref<T>> out;
  for (Component* c : all) {
    if (componentCast<T>(c)) out.emplace_back(engine_, c->id());
  }
  return out;
}

template <class T>
Ref<T> GameObject::getComponentInParent() const {
  for (const GameObject* g = this; g; g = g->parent().get()) {
    if (auto r = g->getComponent<T>()) return r;
  }
  return {};
}

template <class T>
Ref<T> Component::getComponent() const {
  return gameObject().getComponent<T>();
}

}  // namespace pm
