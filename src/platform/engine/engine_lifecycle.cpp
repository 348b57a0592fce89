// Object and component lifecycle: creation, builds, activation, deactivation, destruction and
// the routines that belong to components.
#include <algorithm>
#include <unordered_set>

#include "platform/engine/engine.h"
#include "platform/engine/engine_assert.h"

namespace pm {

// Creates an object and links it below its parent. An empty parent reference makes a root; a
// reference that no longer resolves throws before anything is stored. Inside a build the object
// stays inactive and joins the batch for endBuild; outside one it takes its active state at once,
// and its components are activated as they are attached.
GameObject& Engine::createObject(std::string name, ObjRef parent, bool active) {
  GameObject* parentObj = nullptr;
  if (parent.id()) {
    parentObj = parent.get();
    if (!parentObj) throw SceneError("cannot create \"" + name + "\" below an absent parent");
  }
  auto obj = std::unique_ptr<GameObject>(new GameObject());
  GameObject* g = obj.get();
  g->engine_ = this;
  // The slot table takes ownership here; g stays usable as a plain pointer to the same object.
  g->id_ = objects_.insert(std::move(obj));
  g->seq_ = nextSeq_++;
  g->name_ = std::move(name);
  g->activeSelf_ = active;
  g->sceneHandle_ = sceneHandle_;
  g->localStamp_ = ++stampCounter_;
  if (parentObj) {
    g->parent_ = parentObj->id_;
    parentObj->children_.push_back(g->id_);
  }
  objectOrder_.push_back(g);
  indexTag(*g, -1);
  if (buildDepth_ > 0) {
    g->building_ = true;
    building_.push_back(g->id_);
  } else {
    g->activeInHierarchy_ = active && (!parentObj || parentObj->activeInHierarchy_);
  }
  return *g;
}

// Runs fn with activation held back. Builds may nest: only the outermost one, where the depth
// returns to zero, activates the collected objects. The depth is already zero when endBuild runs,
// so objects that an Awake creates there become active directly instead of joining a batch.
void Engine::build(const std::function<void()>& fn) {
  ++buildDepth_;
  guarded("scene " + activeScene_, "build", fn);
  if (--buildDepth_ == 0) endBuild();
}

void Engine::endBuild() {
  std::vector<Id> batch;
  batch.swap(building_);
  std::vector<GameObject*> roots;
  for (Id id : batch) {
    GameObject* g = objects_.get(id);
    if (!g) continue;
    GameObject* p = objects_.get(g->parent_);
    // A root of the batch has no parent that is still being built. This has to be settled before
    // the next loop clears building_.
    if (!p || !p->building_) roots.push_back(g);
  }
  // What will be active once the batch is activated, so that a step which switches on an object
  // further down the batch (a mission group below a later root) activates it at once.
  std::vector<GameObject*> made;
  for (Id id : batch) {
    GameObject* g = objects_.get(id);
    if (!g) continue;
    g->building_ = false;
    GameObject* p = objects_.get(g->parent_);
    // Reads the parent's awaiting_, so parents must come before children in the batch;
    // createObject gives that order, since a parent has to exist first. For an active root, a
    // switched-off child and an active grandchild the results are true, false, false.
    g->awaiting_ = g->activeSelf_ && (!p || p->activeInHierarchy_ || p->awaiting_);
    made.push_back(g);
  }
  for (GameObject* g : roots) {
    // Steps run for an earlier root may have destroyed this one, switched it off or already
    // activated it.
    if (g->destroyed_ || !g->activeSelf_ || g->activeInHierarchy_) continue;
    GameObject* p = objects_.get(g->parent_);
    if (!p || p->activeInHierarchy_) propagateActivation(*g);
  }
  for (GameObject* g : made) g->awaiting_ = false;
}

// Takes ownership of the component and enters it in the lists that find and drive it. Activation
// comes last, so Awake already sees a fully registered component. On an object that is inactive or
// being built, Awake waits until propagateActivation reaches it.
Component& Engine::attachComponent(GameObject& obj, std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->engine_ = this;
  raw->class_ = &raw->classInfo();
  raw->owner_ = &obj;
  raw->object_ = obj.id_;
  raw->seq_ = nextSeq_++;
  raw->self_ = componentSlots_.insert(std::move(c));
  obj.components_.push_back(raw);
  components_.push_back(raw);
  // Registers the component under its own class and each base except the topmost, whose base is
  // null, so a search by base class also finds derived ones. flushDestroyed walks the same chain
  // to remove it.
  for (const ClassInfo* k = &raw->classInfo(); k->base; k = k->base) byClass_[k].push_back(raw);
  updateList_.push_back(raw);
  fixedList_.push_back(raw);
  if (!obj.building_ && obj.activeInHierarchy_ && !obj.destroyed_) activateComponent(*raw);
  return *raw;
}

// Brings a component to the running state: Awake once in its life, OnEnable at each change to
// running, and Start queued for runStarts. A disabled component on an active object still gets
// Awake, but neither of the others until it is enabled.
void Engine::activateComponent(Component& c) {
  PM_ENGINE_ASSERT(c.owner_ && c.engine_ == this, "activating a component this engine does not own");
  if (!c.awoken_) {
    c.awoken_ = true;
    guarded(c, "Awake", [&] { c.Awake(); });
  }
  // Awake may have destroyed or disabled the component, deactivated its object, or already set it
  // running through a nested activation, so everything is checked again.
  if (c.step_.destroyed || !c.owner_->activeInHierarchy_ || !c.enabled_ || c.step_.running) return;
  c.step_.running = true;
  guarded(c, "OnEnable", [&] { c.OnEnable(); });
  // startQueued_ keeps a component that is switched off and on before its Start from entering the
  // queue twice.
  if (!c.step_.started && !c.startQueued_) {
    c.startQueued_ = true;
    startQueue_.push_back(&c);
  }
}

void Engine::deactivateComponent(Component& c) {
  // Does nothing unless the component is running, so each OnDisable answers an earlier OnEnable.
  if (!c.step_.running) return;
  c.step_.running = false;
  guarded(c, "OnDisable", [&] { c.OnDisable(); });
}

void Engine::propagateActivation(GameObject& obj) {
  // Set before any step runs, so a component attached by an Awake is activated at once by
  // attachComponent. The loop then reaches it, finds it running and leaves it alone.
  obj.activeInHierarchy_ = true;
  obj.awaiting_ = false;
  for (size_t i = 0; i < obj.components_.size(); ++i) {
    if (!obj.activeInHierarchy_ || obj.destroyed_) return;  // a step deactivated or destroyed it
    Component* c = obj.components_[i];
    if (!c->step_.destroyed) activateComponent(*c);
  }
  for (size_t i = 0; i < obj.children_.size(); ++i) {
    if (!obj.activeInHierarchy_ || obj.destroyed_) return;
    GameObject* child = objects_.get(obj.children_[i]);
    // Children still being built wait for their own endBuild; a child that an earlier step already
    // activated is not visited again.
    if (child && child->activeSelf_ && !child->building_ && !child->activeInHierarchy_)
      propagateActivation(*child);
  }
}

void Engine::propagateDeactivation(GameObject& obj) {
  obj.activeInHierarchy_ = false;
  for (size_t i = 0; i < obj.components_.size(); ++i) {
    Component* c = obj.components_[i];
    // Routines end when the object is deactivated, before OnDisable runs. Disabling a single
    // component goes through deactivateComponent alone and leaves its routines running.
    stopRoutinesOf(*c);
    deactivateComponent(*c);
  }
  for (size_t i = 0; i < obj.children_.size(); ++i) {
    GameObject* child = objects_.get(obj.children_[i]);  // destroyed ones get their steps in teardown
    if (child && child->activeInHierarchy_) propagateDeactivation(*child);
  }
}

void Engine::setObjectActive(GameObject& obj, bool on) {
  if (obj.activeSelf_ == on) return;
  obj.activeSelf_ = on;
  // During a build only the flag is stored; endBuild reads it later.
  if (obj.building_ || obj.destroyed_) return;
  GameObject* p = objects_.get(obj.parent_);
  // The whole subtree loses the mark. Otherwise switching on a child would still count its
  // switched-off parent as about to be active.
  if (!on && obj.awaiting_) clearAwaiting(obj);
  // A parent that endBuild has yet to reach counts as active, so the object is activated now; when
  // the parent's turn comes, propagateActivation skips it.
  bool parentActive = !obj.parent_ || (p && (p->activeInHierarchy_ || p->awaiting_));
  if (on && parentActive && !obj.activeInHierarchy_) propagateActivation(obj);
  if (!on && obj.activeInHierarchy_) propagateDeactivation(obj);
}

void Engine::clearAwaiting(GameObject& obj) {
  obj.awaiting_ = false;
  for (Id c : obj.children_) {
    if (GameObject* k = objects_.get(c)) clearAwaiting(*k);
  }
}

void Engine::setComponentEnabled(Component& c, bool on) {
  if (c.enabled_ == on) return;
  c.enabled_ = on;
  // On an inactive object or one being built, only enabled_ changes, and activateComponent reads
  // it once the object becomes active.
  if (c.step_.destroyed || c.owner_->building_ || !c.owner_->activeInHierarchy_) return;
  if (on) {
    activateComponent(c);
  } else {
    deactivateComponent(c);
  }
}

// ---- destruction

void Engine::destroy(ObjRef ref, double delay) {
  GameObject* g = ref.get();
  if (!g) return;  // destroying an absent handle does nothing
  if (delay > 0) {
    // The delay runs on the game clock, so it stretches with the time scale: 2 seconds at half
    // speed take 4 real seconds. The entry keeps the id, so an object destroyed earlier by other
    // means is simply not found.
    scheduler_.add(Scheduler::Clock::Game, gameTime_ + delay, Scheduler::Kind::Destroy, g->id_);
    return;
  }
  markDestroyed(*g);
}

// Marks the component and kills its handle at once, while its storage, OnDisable and OnDestroy
// wait for flushDestroyed. Code that still holds a raw pointer must check step_.destroyed.
void Engine::destroy(Component& c) {
  if (c.step_.destroyed) return;
  c.step_.destroyed = true;
  componentSlots_.kill(c.self_);
  pendingComponents_.push_back(&c);
}

// Marks a whole hierarchy as destroyed without running any step. Killed ids no longer resolve
// through objects_.get, but storedObject still reaches the objects for teardown.
void Engine::markDestroyed(GameObject& obj) {
  if (obj.destroyed_) return;
  std::vector<GameObject*> stack{&obj};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    g->destroyed_ = true;
    objects_.kill(g->id_);
    for (Component* c : g->components_) {
      c->step_.destroyed = true;
      componentSlots_.kill(c->self_);
    }
    for (Id child : g->children_) {
      if (GameObject* k = objects_.get(child)) stack.push_back(k);
    }
  }
  // Only the top object is queued, because teardown finds the descendants itself.
  pendingDestroy_.push_back(obj.id_);
}

GameObject* Engine::storedObject(Id id) const {
  return objects_.stored(id);
}

void Engine::flushDestroyed() {
  if (dispatchDirty_) {
    // The list is filtered here rather than in runUpdates, whose index walk would skip entries if
    // the list shrank under it.
    std::erase_if(updateList_, [](Component* c) { return c->step_.noUpdate; });
    std::erase_if(fixedList_, [](Component* c) { return c->noFixedUpdate_; });
    dispatchDirty_ = false;
  }
  if (pendingDestroy_.empty() && pendingComponents_.empty()) return;
  std::vector<GameObject*> deadObjects;
  std::vector<Component*> deadComponents;
  // Destruction steps may destroy more; keep going until nothing is pending.
  while (!pendingDestroy_.empty() || !pendingComponents_.empty()) {
    std::vector<Id> roots;
    roots.swap(pendingDestroy_);
    for (Id id : roots) {
      GameObject* g = storedObject(id);
      // A child destroyed before its parent in the same frame is queued separately; whichever
      // teardown comes first covers it, and tornDown_ prevents a second one.
      if (g && !g->tornDown_) teardown(*g, deadObjects, deadComponents);
    }
    std::vector<Component*> comps;
    comps.swap(pendingComponents_);
    for (Component* c : comps) {
      // The owner's teardown has already run this component's steps and listed it as dead; going
      // on would release it twice.
      if (c->owner_->tornDown_) continue;
      stopRoutinesOf(*c);
      deactivateComponent(*c);
      if (c->awoken_) guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
      std::erase(c->owner_->components_, c);
      deadComponents.push_back(c);
    }
  }
  // Drop the dead from the ordered lists before their storage goes.
  std::erase_if(objectOrder_, [](GameObject* g) { return g->tornDown_; });
  std::erase_if(components_, [](Component* c) { return c->step_.destroyed; });
  // Collects the affected classes first, so each class list is filtered once however many of its
  // components died.
  std::unordered_set<const ClassInfo*> classes;
  for (Component* c : deadComponents) {
    for (const ClassInfo* k = &c->classInfo(); k->base; k = k->base) classes.insert(k);
  }
  for (const ClassInfo* k : classes)
    std::erase_if(byClass_[k], [](Component* c) { return c->step_.destroyed; });
  std::erase_if(updateList_, [](Component* c) { return c->step_.destroyed; });
  std::erase_if(fixedList_, [](Component* c) { return c->step_.destroyed; });
  std::erase_if(startQueue_, [](Component* c) { return c->step_.destroyed; });
  // Components are released before objects, because their owner_ pointers refer to those objects.
  for (Component* c : deadComponents) componentSlots_.release(c->self_);
  for (GameObject* g : deadObjects) objects_.release(g->id_);
}

// Runs the deactivation and destruction steps of a destroyed hierarchy and detaches it.
void Engine::teardown(GameObject& root, std::vector<GameObject*>& deadObjects,
                      std::vector<Component*>& deadComponents) {
  std::vector<GameObject*> order;  // parents first
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    g->tornDown_ = true;
    order.push_back(g);
    // Children are pushed in reverse so the first is popped first. For a root with children A and
    // B, where A has a child C, the order is root, A, C, B.
    for (auto it = g->children_.rbegin(); it != g->children_.rend(); ++it) {
      GameObject* k = storedObject(*it);
      if (k && !k->tornDown_) stack.push_back(k);
    }
  }
  // Deactivation finishes for the whole hierarchy before the first OnDestroy, so no component is
  // still running when the destruction steps begin.
  for (GameObject* g : order) {
    g->activeInHierarchy_ = false;
    for (Component* c : g->components_) {
      stopRoutinesOf(*c);
      deactivateComponent(*c);
    }
  }
  for (GameObject* g : order) {
    for (Component* c : g->components_) {
      // A component that never became active had no Awake and so gets no OnDestroy.
      if (c->awoken_) guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
    }
  }
  if (GameObject* p = storedObject(root.parent_)) std::erase(p->children_, root.id_);
  for (GameObject* g : order) {
    tagIndex_[static_cast<size_t>(g->tag_)].erase(g->seq_);
    for (Component* c : g->components_) deadComponents.push_back(c);
    g->components_.clear();
    deadObjects.push_back(g);
  }
}

// ---- routines

RoutineRef Engine::startRoutine(Component& owner, Routine routine) {
  if (owner.step_.destroyed || !owner.owner_->activeInHierarchy_) {
    throw SceneError("cannot start a routine on " + owner.classInfo().name + ": its object is inactive");
  }
  PM_ENGINE_ASSERT(owner.engine_ == this, "a routine started on another engine's component");
  Routine::Handle h = routine.release();
  if (!h) throw SceneError("empty routine");
  auto rec = std::make_unique<RoutineRecord>();
  rec->handle = h;
  rec->owner = owner.self_;
  Id id = routines_.insert(std::move(rec));
  // Must be set before the first resume, because suspendRoutine reads both values to schedule the
  // next one.
  h.promise().engine = this;
  h.promise().id = id;
  // Drops the ids of finished routines, so a component that starts many short ones does not
  // collect them without end.
  std::erase_if(owner.routines_, [&](Id r) { return routines_.get(r) == nullptr; });
  owner.routines_.push_back(id);
  resumeRoutine(id);
  return RoutineRef{id};
}

void Engine::resumeRoutine(Id id) {
  RoutineRecord* rec = routines_.get(id);
  // A stopped routine may still have a wake-up in the scheduler; its id finds no record and the
  // entry has no effect. The running check keeps a routine from being resumed from within itself.
  if (!rec || rec->running) return;
  Component* owner = componentAt(rec->owner);
  if (!owner) return;
  PM_ENGINE_ASSERT(!rec->handle.done(), "resuming a finished routine");
  // While this is set, stopRoutine only leaves a request, so neither the record nor the coroutine
  // frame is destroyed under the running code.
  rec->running = true;
  rec->handle.resume();
  rec->running = false;
  std::exception_ptr error;
  if (rec->handle.done()) {
    // The exception is copied out first, since the promise that holds it is destroyed with the
    // coroutine frame.
    error = rec->handle.promise().error;
    rec->handle.destroy();
    routines_.release(id);
  } else if (rec->stopRequested) {
    rec->handle.destroy();
    routines_.release(id);
  }
  if (error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      reportStepError(*owner, "routine", e);
    }
  }
}

void Engine::stopRoutine(RoutineRef r) {
  RoutineRecord* rec = routines_.get(r.id);
  if (!rec) return;
  if (rec->running) {
    rec->stopRequested = true;  // it is on the stack; it ends when it next suspends
    return;
  }
  rec->handle.destroy();
  routines_.release(r.id);
}

bool Engine::routineRunning(RoutineRef r) const {
  return routines_.get(r.id) != nullptr;
}

void Engine::stopRoutinesOf(Component& c) {
  std::vector<Id> ids;
  // Empties the component's list before stopping anything. Ids of routines that have already ended
  // are harmless, as stopRoutine finds no record for them.
  ids.swap(c.routines_);
  for (Id id : ids) stopRoutine(RoutineRef{id});
}

namespace detail {

void suspendRoutine(Routine::Handle h, WaitClock clock, double seconds) {
  Engine* e = h.promise().engine;
  Id id = h.promise().id;
  switch (clock) {
    case WaitClock::Game:
      // Stores an absolute due time: a wait of 2 begun at game time 10 falls due at 12. The real
      // clock below works the same way but ignores the time scale.
      e->scheduler_.add(Scheduler::Clock::Game, e->gameTime_ + seconds, Scheduler::Kind::Resume, id);
      break;
    case WaitClock::Real:
      e->scheduler_.add(Scheduler::Clock::Real, e->realTime_ + seconds, Scheduler::Kind::Resume, id);
      break;
    case WaitClock::NextFrame:
      e->scheduler_.addNow(Scheduler::Kind::Resume, id, static_cast<double>(e->frame_));
      break;
  }
}

// Schedules nothing, so a parked routine stays suspended until something else, such as
// wakeRoutine, queues its resume.
void parkRoutine(Routine::Handle) {}

void wakeRoutine(Engine* engine, Id routine) {
  // Queues the resume instead of running the routine inside the caller. It goes by id, so waking a
  // routine that has been stopped meanwhile does nothing.
  if (engine) engine->scheduler_.addNow(Scheduler::Kind::Resume, routine, -1);
}

}  // namespace detail
}  // namespace pm
