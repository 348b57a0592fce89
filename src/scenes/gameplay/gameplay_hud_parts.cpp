// The HUD's helpers to make and place labels, buttons and panels.
#include "scenes/gameplay/gameplay_hud_parts.h"

#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_placement.h"

namespace pm::gameplay::hud {

// The backdrop colour is a default that a caller may replace through the Image, as campaignEnding
// does.
GameObject& panel(Engine& e, const std::string& name, ObjRef parent, bool active) {
  GameObject& p = e.createObject(name, parent, active);
  p.addComponent<Image>().color = {0, 0, 0, 0.7f};
  p.addComponent<UiCanvas>().in(UiLayer::Panels, true);
  return p;
}

GameObject& label(Engine& e, const std::string& name, ObjRef parent, const std::string& text, bool active) {
  GameObject& l = e.createObject(name, parent, active);
  l.addComponent<Text>().setText(text);
  return l;
}

// The caption is a child object named "Text"; the returned component leads back to the button's
// own object through gameObject().
Button& button(Engine& e, const std::string& name, ObjRef parent, const std::string& caption) {
  GameObject& b = e.createObject(name, parent);
  b.addComponent<Image>();
  label(e, "Text", b.ref(), caption);
  return b.addComponent<Button>();
}

// The operation is passed as a string, so the compiler cannot catch a misspelt or renamed one.
Button& bound(Engine& e, const std::string& name, ObjRef parent, Component& target, const char* op,
              const std::string& caption, Value arg) {
  Button& b = button(e, name, parent, caption);
  b.bind(target.self<Component>(), op, std::move(arg));
  return b;
}

// Anchors are fractions from the left and top: the jump button's (1, 1) with offset (-24, -190)
// sits in from the right edge and up from the bottom.
void pin(GameObject& g, float ax, float ay, float w, float h, float dx, float dy) {
  g.addComponent<UiPlacement>().at(ax, ay, w, h, dx, dy);
}
// Returns the component it was given, so that calls nest as style(pin(bound(...))).
Component& pin(Component& c, float ax, float ay, float w, float h, float dx, float dy) {
  pin(c.gameObject(), ax, ay, w, h, dx, dy);
  return c;
}
UiStyle& style(Component& c, UiIcon icon, UiRole role) {
  return c.gameObject().addComponent<UiStyle>().with(icon, role);
}

// Adds the placement itself, so a panel needing another size, like campaignEnding's 760 by 360,
// calls pin instead.
void dialogue(GameObject& g) {
  pin(g, 0.5f, 0.5f, 600, 230);
}
GameObject& heading(Engine& e, ObjRef parent, const std::string& text) {
  GameObject& t = label(e, "Title", parent, text);
  t.addComponent<UiStyle>().role = UiRole::Title;
  return t;
}

}  // namespace pm::gameplay::hud
