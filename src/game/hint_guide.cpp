/*
 * Chooses at most one hint per frame. Start decides which steps are pending; each Update first
 * retires those already done, then picks the current step, switches the hints to match and adds to
 * its display time. Timeout, Skip and a completed action all end in finish, which stores the key.
 */
#include "game/hint_guide.h"

#include "platform/engine/engine.h"
#include "platform/ui/ui_canvas.h"

namespace pm {

PM_DEFINE_COMPONENT(HintGuide, ::pm::Component, [](auto& c) { c.op("Skip", &HintGuide::Skip); })

void HintGuide::Start() {
  started_ = true;
  Settings& settings = engine().settings();
  // These lists run parallel to steps, so steps must be filled before Start and not grow
  // afterwards.
  pending_.assign(steps.size(), false);
  shown_.assign(steps.size(), 0);
  for (size_t i = 0; i < steps.size(); ++i) {
    const Step& s = steps[i];
    if (s.hint) s.hint->setActive(false);
    // Seen on this install already, or not offered here.
    pending_[i] = settings.getInt(s.key) == 0 && (!s.applies || s.applies());
  }
}

bool HintGuide::blocked() const {
  if (engine().timeScale() == 0) return true;
  for (const Component* c : engine().componentsOf<UiCanvas>()) {
    const auto* canvas = static_cast<const UiCanvas*>(c);
    if (canvas->modal && canvas->enabled() && canvas->gameObject().activeInHierarchy()) return true;
  }
  return false;
}

void HintGuide::Update() {
  // Before Start the parallel lists are still empty and must not be indexed.
  if (!started_) return;
  // What the player did counts whether or not its hint was up.
  for (size_t i = 0; i < steps.size(); ++i) {
    if (pending_[i] && steps[i].done && steps[i].done()) finish(i);
  }
  // SIZE_MAX stands for no step; the choice is made anew each frame.
  current_ = SIZE_MAX;
  if (!blocked()) {
    for (size_t i = 0; i < steps.size() && current_ == SIZE_MAX; ++i) {
      if (pending_[i] && (!steps[i].moment || steps[i].moment())) current_ = i;
    }
  }
  for (size_t i = 0; i < steps.size(); ++i) {
    const ObjRef& h = steps[i].hint;
    if (h && pending_[i] && h->activeSelf() != (i == current_)) h->setActive(i == current_);
  }
  if (current_ == SIZE_MAX) return;
  // Time adds up across interruptions: a 6-second hint hidden after 4 has 2 left.
  shown_[current_] += engine().unscaledDeltaTime();
  if (shown_[current_] >= steps[current_].seconds) finish(current_);
}

void HintGuide::finish(size_t i) {
  pending_[i] = false;
  if (steps[i].hint) steps[i].hint->setActive(false);
  engine().settings().setInt(steps[i].key, 1);
  // Cleared at once, so a second Skip before the next Update does nothing.
  if (current_ == i) current_ = SIZE_MAX;
}

void HintGuide::Skip() {
  if (current_ < steps.size()) finish(current_);
}

ObjRef HintGuide::current() const {
  return current_ < steps.size() ? steps[current_].hint : ObjRef{};
}

}  // namespace pm
