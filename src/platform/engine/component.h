// Base of every component: a piece of game logic on a scene object, called by the engine at fixed
// moments. The hooks, in the order the engine runs them:
//   Awake      once, the first time the object is active in the hierarchy
//   OnEnable   each time object and component become active and enabled (right after Awake)
//   Start      once, at the start of the first frame in which it is active and enabled
//   FixedUpdate / Update   each physics step / each frame while active and enabled and started
//   OnDisable  when the object leaves the active hierarchy or the component is disabled
//   OnDestroy  at the end of the frame in which the object was destroyed (if it was awoken)
// Trigger and collision steps reach active, enabled components of the objects in contact.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/class_info.h"
#include "platform/engine/contact.h"
#include "platform/engine/handle.h"
#include "platform/engine/routine.h"

namespace pm {

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component();  // lets go of the class-wide handles that name it (ClassBuilder::classWide)

  static const ClassInfo& staticClassInfo();
  virtual const ClassInfo& classInfo() const { return staticClassInfo(); }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // A component that does not override these is taken off the engine's dispatch lists the first
  // time the base version runs, so empty steps cost nothing per frame.
  virtual void FixedUpdate() { noFixedUpdate_ = true; }
  virtual void Update() { step_.noUpdate = true; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(const Contact&) {}
  virtual void OnTriggerStay(const Contact&) {}
  virtual void OnTriggerExit(const Contact&) {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnApplicationPause(bool) {}

  Engine& engine() const { return *engine_; }
  GameObject& gameObject() const;
  ObjRef object() const { return ObjRef(engine_, object_); }
  Id id() const { return self_; }
  template <class T>
  Ref<T> self() const {
    return Ref<T>(engine_, self_);
  }

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  bool isActiveAndEnabled() const { return step_.running; }

  // The first component of type T on this component's object (absent when none).
  template <class T>
  Ref<T> getComponent() const;

  // Schedules the operation `op` of this component after `delay` seconds of game time.
  void Invoke(std::string_view op, double delay);
  // Cancels this component's deferred calls of `op` that have not fired yet.
  void CancelInvoke(std::string_view op);
  RoutineRef StartCoroutine(Routine routine);
  void StopCoroutine(RoutineRef r);
  void StopAllCoroutines();
  void log(std::string_view line) const;

 private:
  friend class Engine;
  friend class GameObject;
  // The flags the frame loop reads come first, next to the vtable pointer, so a step costs one
  // cache line per component.
  struct StepFlags {
    bool running = false;  // OnEnable ran without a matching OnDisable
    bool started = false;
    bool destroyed = false;
    bool noUpdate = false;
  };
  StepFlags step_;
  // Running, started, not destroyed and with a per-frame step: the four flags read as one word.
  bool readyForUpdate() const {
    static_assert(sizeof(StepFlags) == sizeof(uint32_t));
    uint32_t word;
    std::memcpy(&word, &step_, sizeof word);
    constexpr StepFlags ready{true, true, false, false};
    uint32_t readyWord;  // memcpy rather than bit_cast, which the browser build's libc++ lacks
    std::memcpy(&readyWord, &ready, sizeof readyWord);
    return word == readyWord;
  }
  bool noFixedUpdate_ = false;
  bool enabled_ = true;
  bool awoken_ = false;
  bool startQueued_ = false;
  Engine* engine_ = nullptr;
  const ClassInfo* class_ = nullptr;  // its class, for the destructor, where classInfo() is the base's
  GameObject* owner_ = nullptr;       // valid for the component's whole life
  Id self_;
  Id object_;
  uint64_t seq_ = 0;  // creation order
  std::vector<Id> routines_;
};

// Whether T declares class info of its own (PM_COMPONENT), rather than reading as its base.
template <class T>
inline constexpr bool hasOwnClassInfo =
    std::is_same_v<decltype(&T::classInfo), const ClassInfo& (T::*)() const>;

// The component as a T when it is one, by a walk up its class chain: what getComponent and the
// engine's finds use, since dynamic_cast compares class names as strings across libraries. A class
// without class info of its own (no PM_COMPONENT) is cast the C++ way.
template <class T>
T* componentCast(Component* c) {
  if constexpr (hasOwnClassInfo<T>) {
    for (const ClassInfo* k = &c->classInfo(); k; k = k->base) {
      if (k == &T::staticClassInfo()) return static_cast<T*>(c);
    }
    return nullptr;
  } else {
    return dynamic_cast<T*>(c);
  }
}
template <class T>
const T* componentCast(const Component* c) {
  return componentCast<T>(const_cast<Component*>(c));
}

}  // namespace pm
