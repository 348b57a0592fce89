/*
 * Hands a component's requests to its engine, which holds the state behind them. engine_ is still
 * null while a constructor runs, so none of these calls belongs there.
 */
#include "platform/engine/component.h"

#include "platform/engine/engine.h"

namespace pm {

const ClassInfo& Component::staticClassInfo() {
  static const ClassInfo info{"Component", nullptr, {}, {}};
  return info;
}

Component::~Component() {
  // Base classes are walked too, since a handle registered on a base may name a derived component.
  // With class_ null nothing is released.
  for (const ClassInfo* k = class_; k; k = k->base) {
    for (const ClassWideField& f : k->classWide) f.release(f.field, *this);
  }
}

GameObject& Component::gameObject() const {
  return *owner_;
}

void Component::setEnabled(bool on) {
  engine_->setComponentEnabled(*this, on);
}

void Component::Invoke(std::string_view op, double delay) {
  engine_->invoke(*this, op, delay);
}

void Component::CancelInvoke(std::string_view op) {
  engine_->cancelInvoke(*this, op);
}

RoutineRef Component::StartCoroutine(Routine routine) {
  return engine_->startRoutine(*this, std::move(routine));
}

void Component::StopCoroutine(RoutineRef r) {
  engine_->stopRoutine(r);
}

void Component::StopAllCoroutines() {
  engine_->stopRoutinesOf(*this);
}

void Component::log(std::string_view line) const {
  engine_->log().write(line);
}

}  // namespace pm
