// The frame loop.
#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/engine_assert.h"

namespace pm {

// Advances one frame. Both clocks move before any step, so every step sees the same times: a
// realDelta of 0.02 at a timeScale_ of 0.5 adds 0.02 to realTime_ and 0.01 to gameTime_. An engine
// fault that reaches the catch below skips the remaining steps of this frame; objects still
// waiting for destruction stay in their pending lists for a later flush.
void Engine::runFrame(double realDelta) {
  ++frame_;
  realDelta_ = realDelta;
  gameDelta_ = realDelta * timeScale_;
  realTime_ += realDelta_;
  gameTime_ += gameDelta_;

  // Steps catch their own faults; an engine fault outside any step ends this frame, not the game.
  try {
    runHooks(Hook::Input, realDelta_);
    deliverHostMessages();
    // Comes before physics because runPhysics passes over components whose started flag is not
    // set; a component started here can get its first FixedUpdate in the same frame.
    runStarts();
    runPhysics();
    runUpdates();
    runScheduler();
    settings_->retryPending(realTime_);
    // Destroyed components are only flagged until this point, and the raw pointers in the update,
    // fixed and start lists rely on that. The flush removes them from those lists before releasing
    // their storage.
    flushDestroyed();
    if (pendingLoad_) applySceneLoad();
    runHooks(Hook::FrameEnd, realDelta_);
  } catch (const EngineFault& fault) {
    errors_.engineFault("frame " + std::to_string(frame_), fault.what());
  }
}

void Engine::deliverHostMessages() {
  if (hostMessages_.startedDropping())
    errors_.problem("host messages: the queue is full (" + std::to_string(HostMessageQueue::kCapacity) +
                    " messages or " + std::to_string(HostMessageQueue::kMaxBytes >> 20) +
                    " MiB waiting); dropping messages until it drains");
  if (const HostMessageQueue::Refused refused = hostMessages_.takeRefused(); refused.count)
    errors_.problem("host messages: refused " + std::to_string(refused.count) + " too long (names over " +
                    std::to_string(HostMessageQueue::kMaxName) + " bytes or text over " +
                    std::to_string(HostMessageQueue::kMaxText >> 10) + " KiB); the first: " + refused.first);
  for (HostMessage& m : hostMessages_.take()) {
    guarded("host message to " + m.object, m.operation, [&] {
      GameObject* target = find(m.object).get();
      if (!target) throw SceneError("no active scene object named \"" + m.object + "\"");
      Value arg = m.text;
      bool delivered = false;
      // Walks a copy, because an operation may attach components to the same object, and growing
      // components_ would invalidate the iterators.
      for (Component* c : std::vector<Component*>(target->components_)) {
        if (c->step_.destroyed) continue;
        const Operation* op = c->classInfo().find(m.operation);
        if (!op) continue;
        // Set before the call, so an operation that is found but fails is not also reported as
        // missing.
        delivered = true;
        guarded(*c, m.operation, [&] {
          // An operation without parameters is called without the message text; any other gets the
          // text as its single argument.
          if (op->arity == 0) {
            op->call(*c, {});
          } else {
            op->call(*c, std::span<const Value>(&arg, 1));
          }
        });
      }
      if (!delivered) throw SceneError("no component of \"" + m.object + "\" has the operation");
    });
  }
}

void Engine::runStarts() {
  std::vector<Component*> queue;
  // Taking the queue first means that components activated by a Start below land in the emptied
  // startQueue_ and wait for the next run.
  queue.swap(startQueue_);
  for (Component* c : queue) {
    // Cleared even when the component is skipped, so one that was disabled before its Start can be
    // queued again by activateComponent.
    c->startQueued_ = false;
    if (c->step_.destroyed || c->step_.started || !c->step_.running) continue;
    // Set before the call, so a Start that throws, or that disables and enables its own component,
    // does not run a second time.
    c->step_.started = true;
    guarded(*c, "Start", [&] { c->Start(); });
  }
}

void Engine::runPhysics() {
  // Game time is spent in whole fixed steps and the rest is carried over. If kFixedStep were 0.02,
  // an accumulated 0.05 would run two steps and leave 0.01. With a time scale of zero nothing is
  // added.
  fixedAccumulator_ += gameDelta_;
  // The small tolerance lets a sum that rounding left just short of a full step still count as
  // one.
  while (fixedAccumulator_ >= kFixedStep - 1e-9) {
    fixedAccumulator_ -= kFixedStep;
    inFixedStep_ = true;
    // Taken afresh for each fixed step. Walking by index up to this size stays valid when a
    // FixedUpdate attaches components and the list grows.
    size_t n = fixedList_.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = fixedList_[i];
      if (!c->step_.running || !c->step_.started || c->step_.destroyed || c->noFixedUpdate_) continue;
      try {
        c->FixedUpdate();
        // The flag was false at the check above, so true here means it was set during this call.
        // The list is being walked, so the removal is left to flushDestroyed, which looks at
        // dispatchDirty_.
        dispatchDirty_ |= c->noFixedUpdate_;
      } catch (const std::exception& e) {
        reportStepError(*c, "FixedUpdate", e);
      }
    }
    runHooks(Hook::Physics, kFixedStep);
    inFixedStep_ = false;
  }
}

void Engine::runUpdates() {
  // Components added during this loop start next frame, so a size taken now is enough.
  size_t n = updateList_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = updateList_[i];
    if (!c->readyForUpdate()) continue;
    // The try sits inside the loop, so an Update that throws is reported against its own component
    // and the others still run.
    try {
      c->Update();
      dispatchDirty_ |= c->step_.noUpdate;
    } catch (const std::exception& e) {
      reportStepError(*c, "Update", e);
    }
  }
}

void Engine::runScheduler() {
  // A deferred call may run frames of its own (tests do), so the batch is a local.
  std::vector<Scheduler::Entry> batch;
  // Borrows the storage of dueBatch_ and gives it back after the loop, so its capacity can be
  // reused. A nested frame finds the member empty and cannot disturb the batch being walked here.
  batch.swap(dueBatch_);
  scheduler_.takeDue(gameTime_, realTime_, frame_, batch);
  for (const Scheduler::Entry& e : batch) fire(e);
  batch.swap(dueBatch_);
}

// Entries hold ids, not pointers, and the target is looked up only now. A call, routine or
// destruction whose target has gone in the meantime is dropped without an error.
void Engine::fire(const Scheduler::Entry& e) {
  switch (e.kind) {
    case Scheduler::Kind::Invoke:
      PM_ENGINE_ASSERT(e.op != nullptr, "a deferred call without its operation");
      if (Component* c = componentAt(e.target)) guarded(*c, e.op->name, [&] { e.op->call(*c, {}); });
      break;
    case Scheduler::Kind::Resume:
      resumeRoutine(e.target);
      break;
    case Scheduler::Kind::Destroy:
      if (GameObject* g = objectAt(e.target)) markDestroyed(*g);
      break;
    case Scheduler::Kind::Callback:
      // The callback is taken from the scheduler before the target is checked, so it is taken even
      // when its component has gone. An entry without a target does not depend on any component.
      if (auto fn = scheduler_.takeCallback(e); fn && (!e.target || componentAt(e.target))) {
        guarded("engine", "callback", *fn);
      }
      break;
  }
}

// Components are only added during a delivery (the list shrinks at the end of the frame), so
// walking the first n by index is safe without copying the list for every contact.
void Engine::deliverTrigger(GameObject& to, TriggerPhase phase, const Contact& contact) {
  for (size_t i = 0, n = to.components_.size(); i < n; ++i) {
    Component* c = to.components_[i];
    // Checked for each component in turn, because the handler of an earlier one may have destroyed
    // or disabled this one.
    if (c->step_.destroyed || !c->step_.running) continue;
    switch (phase) {
      case TriggerPhase::Enter:
        guarded(*c, "OnTriggerEnter", [&] { c->OnTriggerEnter(contact); });
        break;
      case TriggerPhase::Stay:
        guarded(*c, "OnTriggerStay", [&] { c->OnTriggerStay(contact); });
        break;
      case TriggerPhase::Exit:
        guarded(*c, "OnTriggerExit", [&] { c->OnTriggerExit(contact); });
        break;
    }
  }
}

void Engine::deliverCollision(GameObject& to, const Collision& collision) {
  for (size_t i = 0, n = to.components_.size(); i < n; ++i) {
    Component* c = to.components_[i];
    if (c->step_.destroyed || !c->step_.running) continue;
    guarded(*c, "OnCollisionEnter", [&] { c->OnCollisionEnter(collision); });
  }
}

void Engine::deliverAppPause(bool paused) {
  // A handler may attach components, which appends to components_, so the loop walks a copy.
  // Components added meanwhile do not get this notification.
  for (Component* c : std::vector<Component*>(components_)) {
    if (c->step_.destroyed || !c->step_.running) continue;
    guarded(*c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
  }
}

}  // namespace pm
