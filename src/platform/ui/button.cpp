/*
 * Turns a click, press or release into calls of bound operations and, for clicks alone, of
 * run-time listeners. The three entry points differ in the list they hand to fire, which checks
 * that the button accepts input, copies what is to run and runs each entry guarded. callBinding
 * looks up the target at that moment, and what it throws ends in that guard.
 */
#include "platform/ui/button.h"

#include <span>

#include "platform/engine/engine.h"

namespace pm {

PM_DEFINE_COMPONENT(Button, ::pm::Component, [](auto&) {})

int Button::addListener(std::function<void()> fn) {
  // The first listener gets token 1, and removing one does not free its number for reuse.
  listeners_.push_back({nextToken_, std::move(fn)});
  return nextToken_++;
}

void Button::removeListener(int token) {
  std::erase_if(listeners_, [&](const Listener& l) { return l.token == token; });
}

void Button::removeAllListeners() {
  listeners_.clear();
}

void Button::bind(Ref<Component> target, std::string operation, Value arg) {
  onClick_.push_back({target, std::move(operation), std::move(arg)});
}

void Button::bindDown(Ref<Component> target, std::string operation, Value arg) {
  onDown_.push_back({target, std::move(operation), std::move(arg)});
}

void Button::bindUp(Ref<Component> target, std::string operation, Value arg) {
  onUp_.push_back({target, std::move(operation), std::move(arg)});
}

bool Button::accepts() const {
  return interactable && enabled() && gameObject().activeInHierarchy();
}

bool Button::click() {
  return fire("onClick", onClick_, true);
}
bool Button::pressDown() {
  held_ = fire("onDown", onDown_, false);
  return held_;
}
bool Button::release() {
  // Cleared even when fire refuses, so a button switched off during the hold does not look pressed
  // once it is back.
  held_ = false;
  return fire("onUp", onUp_, false);
}

bool Button::fire(std::string_view event, const std::vector<Binding>& bindings, bool withListeners) {
  if (!accepts()) return false;
  // Copies: a handler may add or remove bindings and listeners while we walk them.
  std::vector<Binding> todo = bindings;
  // A listener removed by a handler during this event still runs, and one added waits for the next
  // click.
  std::vector<std::function<void()>> listeners;
  if (withListeners) {
    for (const Listener& l : listeners_) listeners.push_back(l.fn);
  }
  for (const Binding& b : todo) engine().guarded(*this, event, [&] { callBinding(b); });
  for (const auto& fn : listeners) engine().guarded(*this, event, fn);
  return true;
}

void Button::callBinding(const Binding& b) {
  Component* target = b.target.get();
  if (!target) {
    // An id without a live component means the target went away after binding; no id means none
    // was given.
    throw SceneError("binding to \"" + b.operation + "\": target component is " +
                     (b.target.id() ? "no longer alive" : "missing"));
  }
  if (std::holds_alternative<std::monostate>(b.arg)) {
    engine().call(*target, b.operation);
  } else {
    engine().call(*target, b.operation, std::span<const Value>(&b.arg, 1));
  }
}

}  // namespace pm
