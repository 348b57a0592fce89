// The scenario commands that act as a player's finger, hand and eye: `tap`, `hold`, `release`,
// `click`, `input`, `expect drawn`, `expect undrawn`, `expect tappable`, `expect untappable`. They
// see the frame through the same draw list, layout and hit test as the window, so what a tap
// reaches is what a click would; `input` holds a button of the input state as a key, the mouse or
// a controller does in the window.
#include "platform/input/input_state.h"
#include "platform/render/draw_list.h"
#include "platform/scenario/scenario_runner.h"
#include "platform/ui/button.h"

namespace pm {

namespace {
constexpr float kRefW = 1280, kRefH = 720;

DrawList frameOf(const Engine& engine, const ScenarioRunner::View& v) {
  return buildDrawList(engine, v.width, v.height, v.uiScale);
}

std::string describe(const UiItem& it) {
  return std::string(uiKindName(it.kind)) + " \"" +
         (it.object ? objectPath(*it.object) : std::string("advertisement")) + "\"";
}

// A click as a finger makes it: down and up on the same button.
void clickThrough(Button& b) {
  b.pressDown();
  b.release();
  b.click();
}
}  // namespace

ScenarioRunner::TapTarget ScenarioRunner::tapTarget(const std::string& path) const {
  std::vector<ObjRef> found = matches(path);
  if (found.empty()) bad("no object for path \"" + path + "\"");
  View v = view_ ? view_() : View{};
  DrawList frame = frameOf(engine_, v);
  const float uiW = static_cast<float>(frame.width) / frame.uiScale,
              uiH = static_cast<float>(frame.height) / frame.uiScale;
  TapTarget t;
  bool anyButton = false;
  // The first match whose button is drawn on screen: duplicates of a name under other dialogs
  // (each dialog's "Yes") are told apart by where they are.
  for (const ObjRef& ref : found) {
    Ref<Button> b = ref->getComponent<Button>();
    if (!b) continue;
    anyButton = true;
    for (const UiItem& it : frame.ui) {
      if (it.kind != UiItem::Kind::Button || it.button.get() != b.get()) continue;
      float x = it.rect.x + it.rect.w / 2, y = it.rect.y + it.rect.h / 2;
      if (x < 0 || y < 0 || x >= uiW || y >= uiH || it.rect.w <= 0 || it.rect.h <= 0) continue;
      t.button = b;
      t.x = x;
      t.y = y;
      break;
    }
    if (t.button) break;
  }
  if (!t.button) {
    t.problem = anyButton ? "\"" + path + "\" is not drawn" : "\"" + path + "\" has no button";
    return t;
  }
  if (!t.button->accepts()) {
    t.problem = "button \"" + path + "\" is not interactable";
    return t;
  }
  const UiItem* top = topAt(frame.ui, t.x, t.y);
  if (!top || top->button.get() != t.button.get()) {
    t.problem = "button \"" + path + "\" is covered by " + (top ? describe(*top) : std::string("nothing"));
  }
  return t;
}

void ScenarioRunner::addScreenCommands() {
  auto none = [](const Args&) { return std::string(); };
  addCommand("tap", {1, 1, none, [this](const Args& a) {
                       TapTarget t = tapTarget(a[0].text);
                       if (!t.problem.empty()) failed(t.problem);
                       clickThrough(*t.button);
                     }});
  // A finger that stays down (a pedal, a steering button) until `release` lifts it.
  addCommand("hold", {1, 1, none, [this](const Args& a) {
                        TapTarget t = tapTarget(a[0].text);
                        if (!t.problem.empty()) failed(t.problem);
                        t.button->pressDown();
                      }});
  addCommand("release", {1, 1, none, [this](const Args& a) {
                           for (const ObjRef& ref : matches(a[0].text)) {
                             if (Ref<Button> b = ref->getComponent<Button>(); b && b->held()) b->release();
                           }
                         }});
  addCommand("click", {2, 2,
                       [](const Args& a) {
                         for (const ScenarioWord& w : a) {
                           auto v = number(w.text);
                           if (!v) return "\"" + w.text + "\" is not a number";
                         }
                         auto x = *number(a[0].text), y = *number(a[1].text);
                         return (x >= 0 && x <= kRefW && y >= 0 && y <= kRefH)
                                    ? std::string()
                                    : "the point is off the 1280 x 720 screen";
                       },
                       [this](const Args& a) {
                         View v = view_ ? view_() : View{};
                         DrawList frame = frameOf(engine_, v);
                         // The reference screen scaled to the window, as touches are.
                         float x = static_cast<float>(*number(a[0].text)) / kRefW *
                                   static_cast<float>(frame.width) / frame.uiScale;
                         float y = static_cast<float>(*number(a[1].text)) / kRefH *
                                   static_cast<float>(frame.height) / frame.uiScale;
                         if (Ref<Button> b = hitTest(frame.ui, x, y)) clickThrough(*b);
                       }});
  addCommand(
      "input",
      {2, 2,
       [](const Args& a) {
         return (a[1].text == "true" || a[1].text == "false") ? std::string()
                                                              : "\"" + a[1].text + "\" is not true or false";
       },
       [this](const Args& a) { engine_.extension<InputState>().setHeld(a[0].text, a[1].text == "true"); }});
  auto drawnCheck = [this](bool want) {
    return [this, want](const Args& a) {
      ObjRef obj = first(a[0].text);
      View v = view_ ? view_() : View{};
      bool seen = isDrawn(frameOf(engine_, v), *obj);
      expectation(seen == want, std::string(want ? "drawn " : "undrawn ") + a[0].text,
                  seen ? "drawn" : "not drawn");
    };
  };
  addExpectation("drawn", {1, 1, none, drawnCheck(true)});
  addExpectation("undrawn", {1, 1, none, drawnCheck(false)});
  auto tapCheck = [this](bool want) {
    return [this, want](const Args& a) {
      TapTarget t = tapTarget(a[0].text);
      bool ok = t.problem.empty();
      expectation(ok == want, std::string(want ? "tappable " : "untappable ") + a[0].text,
                  ok ? "tappable" : t.problem);
    };
  };
  addExpectation("tappable", {1, 1, none, tapCheck(true)});
  addExpectation("untappable", {1, 1, none, tapCheck(false)});
}

}  // namespace pm
