// Weak handles to scene objects and components. The engine owns everything; a handle reads as
// absent once its target is destroyed (generations make a reused slot unreachable), and using an
// absent handle is a scene error, never undefined behaviour.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "platform/engine/scene_error.h"

namespace pm {

class Engine;
class GameObject;
class Component;

struct Id {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 is the null id
  constexpr bool operator==(const Id&) const = default;
  constexpr explicit operator bool() const { return generation != 0; }
};

GameObject* resolveObject(const Engine* engine, Id id);
Component* resolveComponent(const Engine* engine, Id id);

// Handle to a scene object.
class ObjRef {
 public:
  ObjRef() = default;
  ObjRef(Engine* engine, Id id) : engine_(engine), id_(id) {}
  ObjRef(std::nullptr_t) {}

  GameObject* get() const { return engine_ ? resolveObject(engine_, id_) : nullptr; }
  bool alive() const { return get() != nullptr; }
  explicit operator bool() const { return alive(); }

  GameObject& operator*() const { return deref(); }
  GameObject* operator->() const { return &deref(); }

  Id id() const { return id_; }
  Engine* engine() const { return engine_; }
  bool operator==(const ObjRef& o) const { return id_ == o.id_ && (engine_ == o.engine_ || !id_); }

 private:
  GameObject& deref() const {
    GameObject* g = get();
    if (!g)
      throw SceneError(id_ ? "scene object reference is no longer alive" : "missing scene object reference");
    return *g;
  }
  Engine* engine_ = nullptr;
  Id id_;
};

// Handle to a component of type T (or a subclass of T).
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(Engine* engine, Id id) : engine_(engine), id_(id) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o) : engine_(o.engine()), id_(o.id()) {}

  T* get() const { return engine_ ? static_cast<T*>(resolveComponent(engine_, id_)) : nullptr; }
  bool alive() const { return get() != nullptr; }
  explicit operator bool() const { return alive(); }

  T& operator*() const { return deref(); }
  T* operator->() const { return &deref(); }

  Id id() const { return id_; }
  Engine* engine() const { return engine_; }
  template <class U>
  bool operator==(const Ref<U>& o) const {
    return id_ == o.id() && (engine_ == o.engine() || !id_);
  }

 private:
  T& deref() const {
    T* c = get();
    if (!c) throw SceneError(id_ ? "component reference is no longer alive" : "missing component reference");
    return *c;
  }
  Engine* engine_ = nullptr;
  Id id_;
};

}  // namespace pm
