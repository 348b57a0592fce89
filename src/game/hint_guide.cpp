#include "game/hint_guide.h"

#include "platform/engine/engine.h"
#include "platform/ui/ui_canvas.h"

namespace pm {

PM_DEFINE_COMPONENT(HintGuide, ::pm::Component, [](auto& c) { c.op("Skip", &HintGuide::Skip); })

void HintGuide::Start() {
  started_ = true;
  for (Step& s : steps) {
    if (s.hint) s.hint->setActive(false);
  }
  advance();
}

// Past every hint already seen on this install, or not offered here.
void HintGuide::advance() {
  Settings& settings = engine().settings();
  while (at_ < steps.size()) {
    const Step& s = steps[at_];
    if (settings.getInt(s.key) == 0 && (!s.applies || s.applies())) break;
    ++at_;
  }
  shown_ = 0;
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
  if (!started_ || at_ >= steps.size()) return;
  Step& s = steps[at_];
  if (s.done && s.done()) {
    finish();
    return;
  }
  const bool show = !blocked() && (!s.moment || s.moment());
  if (s.hint && s.hint->activeSelf() != show) s.hint->setActive(show);
  if (!show) return;
  shown_ += engine().unscaledDeltaTime();
  if (shown_ >= s.seconds) finish();
}

void HintGuide::finish() {
  Step& s = steps[at_];
  if (s.hint) s.hint->setActive(false);
  engine().settings().setInt(s.key, 1);
  ++at_;
  advance();
}

void HintGuide::Skip() {
  if (at_ < steps.size()) finish();
}

ObjRef HintGuide::current() const {
  if (at_ >= steps.size() || !steps[at_].hint || !steps[at_].hint->activeSelf()) return {};
  return steps[at_].hint;
}

}  // namespace pm
