/*
 * Runs what is attached to a button: bindings, which name an operation on a component, for click,
 * press and release, and plain functions for clicks alone. All three events go through fire, which
 * checks that the button accepts input and then makes each call under the engine's guard. Bindings
 * are checked when made and resolved again at each call, so a target may appear or vanish in
 * between.
 */
#include "platform/ui/button.h"

#include <span>

#include "platform/engine/engine.h"

namespace pm {

PM_DEFINE_COMPONENT(Button, ::pm::Component, [](auto&) {})

int Button::addListener(std::function<void()> fn) {
  // The token handed out here is what removeListener needs, since two functions cannot be
  // compared.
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
  checkBinding(onClick_.back());
}

void Button::bindDown(Ref<Component> target, std::string operation, Value arg) {
  onDown_.push_back({target, std::move(operation), std::move(arg)});
  checkBinding(onDown_.back());
}

void Button::bindUp(Ref<Component> target, std::string operation, Value arg) {
  onUp_.push_back({target, std::move(operation), std::move(arg)});
  checkBinding(onUp_.back());
}

// A misspelt operation is reported when the scene is built, not when a player first clicks; the
// binding stays, so a click still reports it too.
void Button::checkBinding(const Binding& b) {
  Component* target = b.target.get();
  if (!target) return;  // bound ahead of its target, or to none: the click says so
  const Operation* op = target->classInfo().find(b.operation);
  // An empty Value means no argument, so such a binding needs an operation of arity 0 and any
  // other value one of arity 1.
  size_t args = std::holds_alternative<std::monostate>(b.arg) ? 0 : 1;
  std::string problem;
  if (!op) {
    problem = "which " + target->classInfo().name + " does not have";
  } else if (op->arity != args) {
    problem = "which takes " + std::to_string(op->arity) + " argument(s), bound with " + std::to_string(args);
  } else {
    return;
  }
  engine().reportStepError(*this, "bind",
                           SceneError("button \"" + gameObject().name() + "\" is bound to operation \"" +
                                      b.operation + "\", " + problem));
}

bool Button::accepts() const {
  return interactable && enabled() && gameObject().activeInHierarchy();
}

bool Button::click() {
  return fire("onClick", onClick_, true);
}
bool Button::pressDown() {
  // Stays false when the press is refused.
  held_ = fire("onDown", onDown_, false);
  return held_;
}
bool Button::release() {
  // Cleared first and regardless of accepts, so a button disabled during a press does not stay
  // held.
  held_ = false;
  return fire("onUp", onUp_, false);
}

bool Button::fire(std::string_view event, const std::vector<Binding>& bindings, bool withListeners) {
  // Asked once per event: a handler that disables the button does not stop the remaining ones.
  // True means the event was accepted, even with nothing attached.
  if (!accepts()) return false;
  // Copies: a handler may add or remove bindings and listeners while we walk them.
  std::vector<Binding> todo = bindings;
  std::vector<std::function<void()>> listeners;
  if (withListeners) {
    for (const Listener& l : listeners_) listeners.push_back(l.fn);
  }
  // Bindings run before listeners, and one removed by an earlier handler still runs this time,
  // from the copy.
  for (const Binding& b : todo) engine().guarded(*this, event, [&] { callBinding(b); });
  for (const auto& fn : listeners) engine().guarded(*this, event, fn);
  return true;
}

void Button::callBinding(const Binding& b) {
  Component* target = b.target.get();
  if (!target) {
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
