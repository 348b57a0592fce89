/*
 * Builds the settings panel and connects it to its controller in both directions: buttons call the
 * controller's operations by name, and the controller receives the text objects that show the
 * values. A short-lived helper stacks the rows in the order they are requested. The controller is
 * refreshed once at the end, when all its fields are set.
 */
#include "scenes/common/settings_screen.h"

#include <string>

#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_placement.h"
#include "platform/ui/ui_style.h"
#include "scenes/common/ui_parts.h"

namespace pm::ui {

namespace {
// Ten rows and the close button within the panel's 680.
constexpr float kRowH = 48, kRowGap = 5, kTop = 70;

// Lives only while settingsScreen runs, so it can hold plain references and the caller's clickOp
// pointer. The counter n is the next free row.
struct Rows {
  Engine& e;
  GameObject& panel;
  SettingsPanel& c;
  Ref<Component> clickSource;
  const char* clickOp;
  int n = 0;

  GameObject& row(const char* name, const char* caption) {
    GameObject& r = e.createObject(name, panel.ref());
    // Each call takes the next slot, so call order is screen order. Rows start 53 apart: the first
    // at 70, the tenth at 547, ending at 595.
    r.addComponent<UiPlacement>().at(0.5f, 0, 700, kRowH, 0,
                                     kTop + static_cast<float>(n++) * (kRowH + kRowGap));
    GameObject& l = label(e, r.ref(), "Name", caption);
    l.addComponent<UiPlacement>().at(0, 0.5f, 260, kRowH);
    return r;
  }
  Button& press(GameObject& r, const char* name, const std::string& caption, const char* op) {
    Button& b = *button(e, r.ref(), name, caption).getComponent<Button>();
    // Without a click source the button gets the controller's operation alone.
    if (clickSource) b.bind(clickSource, clickOp);
    b.bind(c.self<Component>(), op);
    return b;
  }
  // - value +
  Ref<Text> stepper(const char* name, const char* caption, const char* down, const char* up) {
    // Across the row, minus covers 290 to 370, the value 380 to 540 and plus 550 to 630, clear of
    // the name, which ends at 260.
    GameObject& r = row(name, caption);
    press(r, "Down", "-", down).gameObject().addComponent<UiPlacement>().at(0, 0.5f, 80, kRowH - 6, 290);
    GameObject& v = label(e, r.ref(), "Value", "");
    v.addComponent<UiPlacement>().at(0, 0.5f, 160, kRowH, 380);
    press(r, "Up", "+", up).gameObject().addComponent<UiPlacement>().at(0, 0.5f, 80, kRowH - 6, 550);
    return v.getComponent<Text>();
  }
  // One button whose caption is the value; a press moves it on.
  Ref<Text> toggle(const char* name, const char* caption, const char* op) {
    GameObject& r = row(name, caption);
    Button& b = press(r, "Switch", "", op);
    // Spans 290 to 630, the same width as a stepper's three parts together, so both kinds of row
    // line up.
    b.gameObject().addComponent<UiPlacement>().at(0, 0.5f, 340, kRowH - 6, 290);
    b.gameObject().addComponent<UiStyle>().role = UiRole::Secondary;
    // Relies on ui::button naming its caption child "Text"; renaming it there breaks this lookup.
    return b.gameObject().find("Text")->getComponent<Text>();
  }
};
}  // namespace

SettingsPanel& settingsScreen(Engine& e, GameObject& holder, ObjRef parent, Ref<Component> clickSource,
                              const char* clickOp) {
  SettingsPanel& c = holder.addComponent<SettingsPanel>();
  GameObject& p = panel(e, parent, "SettingsPanel", false, {0.08f, 0.1f, 0.16f, 0.96f});
  p.addComponent<UiPlacement>().at(0.5f, 0.5f, 760, 680);
  p.addComponent<UiCanvas>().in(UiLayer::Panels, true);
  c.panel = p.ref();
  GameObject& title = label(e, p.ref(), "Title", "设置");
  title.addComponent<UiStyle>().role = UiRole::Title;
  title.addComponent<UiPlacement>().at(0.5f, 0, 400, 56, 0, 14);

  Rows rows{e, p, c, clickSource, clickOp};
  c.volume = rows.stepper("Volume", "音量", "VolumeDown", "VolumeUp");
  c.music = rows.stepper("Music", "音乐音量", "MusicDown", "MusicUp");
  c.mute = rows.toggle("Mute", "静音", "ToggleMute");
  c.scheme = rows.toggle("Scheme", "操控方式", "NextScheme");
  c.tilt = rows.stepper("Tilt", "重力灵敏度", "TiltDown", "TiltUp");
  c.look = rows.stepper("Look", "视角灵敏度", "LookDown", "LookUp");
  c.assist = rows.stepper("AimAssist", "辅助瞄准", "AssistDown", "AssistUp");
  c.shake = rows.stepper("Shake", "画面震动", "ShakeDown", "ShakeUp");
  c.detail = rows.toggle("Detail", "画质", "ToggleDetail");
  c.renderScale = rows.stepper("RenderScale", "渲染比例", "RenderScaleDown", "RenderScaleUp");

  // Parented to the panel itself and not made through row(), so it uses up no slot. Pinned to the
  // bottom edge, it covers 604 to 664 of the 680, just below the tenth row.
  Button& close = rows.press(p, "Close", "关闭", "Close");
  close.gameObject().addComponent<UiPlacement>().at(0.5f, 1, 200, 60, 0, -16);
  close.gameObject().addComponent<UiStyle>().icon = UiIcon::Close;
  // Must stay after the last field assignment, since this call can't reach a text that is set
  // later.
  c.Update();
  return c;
}

}  // namespace pm::ui
