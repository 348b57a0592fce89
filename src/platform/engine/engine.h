// The engine: owns every scene object and component, runs the frame, the two clocks and the time
// scale, the scheduler of deferred calls and routines, scenes and templates, finds, and the
// services. One frame, in order:
//   1 host messages and input   2 start steps   3 physics steps (0.02 s of game time each)
//   4 per-frame steps            5 due deferred calls and routine resumptions
//   6 pending destructions, then a pending scene load; then the frame is drawn.
// Every step of game code runs guarded: a scene error is reported and the next step runs.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/engine_extension.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/services.h"
#include "platform/engine/settings.h"
#include "platform/engine/slot_table.h"
#include "platform/engine/template_ref.h"
#include "platform/engine/value.h"

namespace pm {

struct EngineConfig {
  std::string settingsFile = ":memory:";
  std::string packageIdentifier = "com.patrolmech.game";
  bool headless = true;      // links are recorded, not opened
  bool echoLog = false;      // copy log lines to standard error
  bool echoErrors = false;   // copy error-channel lines to standard error
  uint32_t seed = 20261222;  // the game's random numbers, so runs repeat
};

class Engine {
 public:
  static constexpr double kFixedStep = 0.02;
  static constexpr double kHeadlessFrame = 1.0 / 60.0;

  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // ---- frame and time
  void runFrame(double realDelta = kHeadlessFrame);
  uint64_t frameCount() const { return frame_; }
  double time() const { return gameTime_; }
  double realTime() const { return realTime_; }
  double deltaTime() const { return inFixedStep_ ? kFixedStep : gameDelta_; }
  double unscaledDeltaTime() const { return realDelta_; }
  double timeScale() const { return timeScale_; }
  void setTimeScale(double scale);  // applies from the next frame

  // ---- objects
  // Creates a scene object. Outside a build its components get their lifecycle steps at once.
  GameObject& createObject(std::string name, ObjRef parent = {}, bool active = true);
  // Runs `fn`, which creates objects and sets their fields; lifecycle steps of the new objects
  // run when it returns (parents first, components in their order).
  void build(const std::function<void()>& fn);
  void destroy(ObjRef obj, double delay = 0);
  void destroy(Component& c);

  // ---- tags
  void registerTag(std::string_view tag);
  int tagIndex(std::string_view tag) const;  // -1 when unregistered
  const std::string& tagName(int index) const { return tags_[static_cast<size_t>(index)]; }

  // ---- finds
  ObjRef find(std::string_view nameOrPath) const;  // active objects; "A/B/C" names a chain of parents
  ObjRef findWithTag(std::string_view tag) const;  // active objects, first in creation order
  std::vector<ObjRef> findAllWithTag(std::string_view tag) const;
  template <class T>
  Ref<T> findObjectOfType() const;  // components on active objects, enabled or not
  template <class T>
  std::vector<Ref<T>> findObjectsOfType() const;
  // Every live object, in creation order.
  std::vector<ObjRef> allObjects() const;
  const std::vector<Component*>& allComponents() const { return components_; }
  // The components of the class or one derived from it, in creation order; like allComponents,
  // destroyed ones stay until the end of the frame and inactive ones are included.
  const std::vector<Component*>& componentsOfClass(const ClassInfo& info) const;
  template <class T>
  requires hasOwnClassInfo<T>
  const std::vector<Component*>& componentsOf() const { return componentsOfClass(T::staticClassInfo()); }

  // ---- scenes
  using SceneBuilder = std::function<void(Engine&)>;
  // Build number = registration order; a name registered twice is refused (std::invalid_argument).
  void registerScene(std::string name, SceneBuilder builder);
  void loadScene(std::string_view name);  // takes effect at the end of the frame
  void loadScene(int buildIndex);
  void loadSceneNow(int buildIndex);  // program start-up: build at once
  bool hasScene(std::string_view name) const;
  const std::string& activeSceneName() const { return activeScene_; }
  int activeSceneIndex() const { return activeSceneIndex_; }
  int sceneCount() const { return static_cast<int>(scenes_.size()); }
  const std::string& sceneName(int buildIndex) const;

  // ---- templates and resources
  using TemplateBuilder = std::function<GameObject&(Engine&)>;
  void registerTemplate(std::string name, TemplateBuilder builder);  // twice: std::invalid_argument
  void replaceTemplate(std::string name, TemplateBuilder builder);   // a stand-in (tests put lighter ones in)
  bool hasTemplate(std::string_view name) const;
  Template loadResource(std::string_view name) const;  // an unknown name is a scene error
  ObjRef spawn(const Template& t, Vec3 position, Quat rotation = {});

  // ---- named operations
  void invoke(Component& c, std::string_view op, double delay);
  void cancelInvoke(Component& c, std::string_view op);
  void call(Component& c, std::string_view op, std::span<const Value> args = {});
  // Runs `fn` and reports a scene error it raises as one of `where`/`op`. Returns false on error.
  template <class F>
  bool guarded(std::string_view where, std::string_view op, F&& fn);
  template <class F>
  bool guarded(const Component& c, std::string_view op, F&& fn);
  void reportStepError(std::string_view where, std::string_view op, const std::exception& e);
  void reportStepError(const Component& c, std::string_view op, const std::exception& e);

  // ---- routines
  RoutineRef startRoutine(Component& owner, Routine routine);
  void stopRoutine(RoutineRef r);
  bool routineRunning(RoutineRef r) const;
  Scheduler& scheduler() { return scheduler_; }

  // ---- contacts (the physics world and the scenario runner deliver through these)
  void deliverTrigger(GameObject& to, TriggerPhase phase, const Contact& contact);
  void deliverCollision(GameObject& to, const Collision& collision);
  void deliverAppPause(bool paused);

  // ---- hooks of the platform layers
  enum class Hook { Input, Physics, FrameEnd };
  using HookFn = std::function<void(double)>;  // Physics: the fixed step; others: the real delta
  int addHook(Hook stage, HookFn fn);
  void removeHook(int token);

  // ---- services
  Transcript& transcript() { return transcript_; }
  const Transcript& transcript() const { return transcript_; }
  Log& log() { return log_; }
  const Log& log() const { return log_; }
  ErrorChannel& errors() { return errors_; }
  const ErrorChannel& errors() const { return errors_; }
  Settings& settings() { return *settings_; }
  const Settings& settings() const { return *settings_; }
  App& app() { return app_; }
  const App& app() const { return app_; }
  HostMessageQueue& hostMessages() { return hostMessages_; }
  const EngineConfig& config() const { return config_; }
  std::mt19937& random() { return random_; }

  // ---- extensions of the platform layers
  template <class T>
  T& extension();  // made with T(Engine&) on first use
  template <class T>
  T* findExtension() const;
  template <class T>
  T& setExtension(std::unique_ptr<T> ext);  // replaces any earlier one (tests install fakes)

  // Handle resolution (used by ObjRef and Ref).
  GameObject* objectAt(Id id) const { return objects_.get(id); }
  Component* componentAt(Id id) const { return componentSlots_.get(id); }

 private:
  friend class GameObject;
  friend class Component;
  friend void detail::suspendRoutine(Routine::Handle, detail::WaitClock, double);
  friend void detail::parkRoutine(Routine::Handle);
  friend void detail::wakeRoutine(Engine*, Id);

  struct RoutineRecord {
    Routine::Handle handle;
    Id owner;
    bool running = false;
    bool stopRequested = false;
  };

  struct SceneEntry {
    std::string name;
    SceneBuilder builder;
  };

  // lifecycle (engine_lifecycle.cpp)
  Component& attachComponent(GameObject& obj, std::unique_ptr<Component> c);
  void setObjectActive(GameObject& obj, bool on);
  void setComponentEnabled(Component& c, bool on);
  void propagateActivation(GameObject& obj);  // after obj's parent chain became active
  void propagateDeactivation(GameObject& obj);
  void clearAwaiting(GameObject& obj);
  void activateComponent(Component& c);
  void deactivateComponent(Component& c);
  void markDestroyed(GameObject& obj);
  void flushDestroyed();
  void teardown(GameObject& root, std::vector<GameObject*>& deadObjects,
                std::vector<Component*>& deadComponents);
  GameObject* storedObject(Id id) const;  // destroyed but not yet freed objects too
  void stopRoutinesOf(Component& c);
  void endBuild();
  void applySceneLoad();
  void buildScene(int buildIndex);

  // frame (engine_frame.cpp)
  void deliverHostMessages();
  void runStarts();
  void runPhysics();
  void runUpdates();
  void runScheduler();
  void runHooks(Hook stage, double arg);
  void resumeRoutine(Id id);
  void fire(const Scheduler::Entry& e);

  // find helpers (engine_find.cpp)
  Component* firstComponent(const std::function<bool(Component*)>& pred) const;
  void indexTag(GameObject& obj, int oldTag);

  EngineConfig config_;
  Transcript transcript_;
  Log log_;
  ErrorChannel errors_;
  App app_;
  std::unique_ptr<Settings> settings_;
  HostMessageQueue hostMessages_;
  Scheduler scheduler_;
  std::vector<Scheduler::Entry> dueBatch_;

  SlotTable<GameObject> objects_;
  SlotTable<Component> componentSlots_;
  SlotTable<RoutineRecord> routines_;
  std::vector<GameObject*> objectOrder_;  // live objects in creation order
  std::vector<Component*> components_;    // live components in creation order
  // The same per class, under each class of its chain but the root: finds by type scan only these.
  std::unordered_map<const ClassInfo*, std::vector<Component*>> byClass_;
  std::vector<Component*> updateList_;  // those that may have a per-frame step, in creation order
  std::vector<Component*> fixedList_;   // those that may have a physics step
  bool dispatchDirty_ = false;
  std::vector<Component*> startQueue_;
  std::vector<Id> pendingDestroy_;
  std::vector<Component*> pendingComponents_;
  uint64_t nextSeq_ = 1;
  int buildDepth_ = 0;
  std::vector<Id> building_;

  std::vector<std::string> tags_;
  std::map<std::string, int, std::less<>> tagIds_;
  std::vector<std::map<uint64_t, Id>> tagIndex_;  // per tag: creation seq -> object

  std::vector<SceneEntry> scenes_;
  std::string activeScene_;
  int activeSceneIndex_ = -1;
  std::optional<int> pendingLoad_;
  int sceneHandle_ = 0;
  std::map<std::string, TemplateBuilder, std::less<>> templates_;

  struct HookEntry {
    int token;
    Hook stage;
    HookFn fn;
  };
  std::vector<HookEntry> hooks_;
  int nextHook_ = 1;

  std::map<std::type_index, std::unique_ptr<EngineExtension>> extensions_;

  std::mt19937 random_;
  uint64_t frame_ = 0;
  double gameTime_ = 0, realTime_ = 0, gameDelta_ = 0, realDelta_ = 0;
  double timeScale_ = 1;
  double fixedAccumulator_ = 0;
  bool inFixedStep_ = false;
  uint64_t stampCounter_ = 0;
};

template <class T>
T& Engine::extension() {
  if (T* t = findExtension<T>()) return *t;
  return setExtension(std::make_unique<T>(*this));
}

template <class T>
T* Engine::findExtension() const {
  auto it = extensions_.find(std::type_index(typeid(T)));
  return it == extensions_.end() ? nullptr : static_cast<T*>(it->second.get());
}

template <class T>
T& Engine::setExtension(std::unique_ptr<T> ext) {
  T& ref = *ext;
  extensions_[std::type_index(typeid(T))] = std::move(ext);
  return ref;
}

template <class F>
bool Engine::guarded(std::string_view where, std::string_view op, F&& fn) {
  try {
    fn();
    return true;
  } catch (const std::exception& e) {
    reportStepError(where, op, e);
  }
  return false;
}

template <class F>
bool Engine::guarded(const Component& c, std::string_view op, F&& fn) {
  try {
    fn();
    return true;
  } catch (const std::exception& e) {
    reportStepError(c, op, e);
  }
  return false;
}

template <class T>
Ref<T> Engine::findObjectOfType() const {
  if constexpr (hasOwnClassInfo<T>) {
    for (Component* c : componentsOf<T>()) {
      if (!c->step_.destroyed && c->owner_->activeInHierarchy_)
        return Ref<T>(const_cast<Engine*>(this), c->id());
    }
    return {};
  } else {
    Component* c = firstComponent([](Component* c) { return componentCast<T>(c) != nullptr; });
    return c ? Ref<T>(const_cast<Engine*>(this), c->id()) : Ref<T>();
  }
}

template <class T>
std::vector<Ref<T>> Engine::findObjectsOfType() const {
  std::vector<Ref<T>> out;
  constexpr bool indexed = hasOwnClassInfo<T>;
  const std::vector<Component*>* among = &components_;
  if constexpr (indexed) among = &componentsOf<T>();
  for (Component* c : *among) {
    if (!c->step_.destroyed && (indexed || componentCast<T>(c)) && c->owner_->activeInHierarchy_) {
      out.emplace_back(const_cast<Engine*>(this), c->id());
    }
  }
  return out;
}

}  // namespace pm
