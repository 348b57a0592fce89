/*
 * Keeps flags and triggers in two maps by name, adding an entry when a name is first set. Asking
 * about an unknown name gives false or 0 and adds nothing.
 */
#include "platform/anim/animator.h"

#include "platform/engine/engine.h"

namespace pm {

PM_DEFINE_COMPONENT(Animator, ::pm::Component, [](auto& c) {
  c.op("SetBool", &Animator::setBoolOp);
  c.op("SetTrigger", &Animator::setTriggerOp);
  c.op("ResetTrigger", &Animator::resetTriggerOp);
})

void Animator::SetBool(std::string_view name, bool value) {
  // The map's std::less<> allows a lookup by string_view; an owned string is built only for a new
  // name.
  auto it = bools_.find(name);
  if (it == bools_.end()) {
    bools_.emplace(std::string(name), value);
  } else {
    it->second = value;
  }
}

bool Animator::GetBool(std::string_view name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

void Animator::SetTrigger(std::string_view name) {
  auto it = triggers_.find(name);
  if (it == triggers_.end()) it = triggers_.emplace(std::string(name), Trigger{}).first;
  // Setting a trigger twice without a reset gives count 2, with set simply staying true.
  ++it->second.count;
  it->second.set = true;
  lastTrigger_ = name;
}

void Animator::ResetTrigger(std::string_view name) {
  // A name that was never set stays unknown after a reset.
  auto it = triggers_.find(name);
  if (it != triggers_.end()) it->second.set = false;
}

bool Animator::triggerSet(std::string_view name) const {
  auto it = triggers_.find(name);
  return it != triggers_.end() && it->second.set;
}

int Animator::triggerCount(std::string_view name) const {
  auto it = triggers_.find(name);
  return it == triggers_.end() ? 0 : it->second.count;
}

}  // namespace pm
