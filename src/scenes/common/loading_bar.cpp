/*
 * Builds a hidden loading panel and animates its bar. The builder puts a fill component on the
 * same object as the bar's image; that component empties the image when enabled and then adds a
 * share of the span each frame. It keeps no time of its own: the image's fill amount is the only
 * progress state.
 */
#include "scenes/common/loading_bar.h"

#include "platform/engine/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_placement.h"
#include "platform/ui/ui_style.h"

namespace pm {

PM_DEFINE_COMPONENT(LoadingBarFill, ::pm::Component, [](auto&) {})

namespace {
Image& barOf(const Component& c) {
  Ref<Image> img = c.getComponent<Image>();
  if (!img) throw SceneError("a loading bar needs an image to fill");
  return *img;
}
}  // namespace

void LoadingBarFill::OnEnable() {
  barOf(*this).setFillAmount(0);
}

void LoadingBarFill::Update() {
  // A span of zero or less leaves the bar as it is and avoids the division below.
  if (span <= 0) return;
  Image& bar = barOf(*this);
  // With a span of 2, a frame of 0.5 s adds 0.25.
  bar.setFillAmount(static_cast<float>(bar.fillAmount() + engine().deltaTime() / span));
}

GameObject& loadingScreen(Engine& e, ObjRef parent, const char* name, const char* barName, double span,
                          UiLayer layer) {
  GameObject& panel = e.createObject(name, parent, false);
  panel.addComponent<Image>().color = {0.04f, 0.06f, 0.13f, 1};
  // Zero sizes stretch the panel over its whole parent.
  panel.addComponent<UiPlacement>().at(0, 0, 0, 0);
  panel.addComponent<UiCanvas>().in(layer, true);
  GameObject& title = e.createObject("Title", panel.ref());
  title.addComponent<Text>().setText("Patrol Mech");
  title.addComponent<UiStyle>().role = UiRole::Title;
  title.addComponent<UiPlacement>().at(0.5f, 0.5f, 600, 80, 0, -90);
  // The light bar's two colours under the title.
  const Color lamps[] = {{0.9f, 0.12f, 0.12f, 1}, {0.15f, 0.35f, 0.95f, 1}};
  for (int i = 0; i < 2; ++i) {
    GameObject& lamp = e.createObject(i == 0 ? "Red" : "Blue", panel.ref());
    lamp.addComponent<Image>().color = lamps[i];
    // Each lamp is 90 wide and centred 48 from the middle, which leaves a gap of 6 between them.
    lamp.addComponent<UiPlacement>().at(0.5f, 0.5f, 90, 10, i == 0 ? -48.0f : 48.0f, -26);
  }
  GameObject& track = e.createObject("Track", panel.ref());
  track.addComponent<Image>().color = {1, 1, 1, 0.15f};
  // Same place and size as the bar, and created before it, so the bar is drawn over its track.
  track.addComponent<UiPlacement>().at(0.5f, 0.5f, 520, 16, 0, 40);
  GameObject& bar = e.createObject(barName, panel.ref());
  Image& fill = bar.addComponent<Image>();
  fill.color = {0.35f, 0.65f, 1, 1};
  fill.setFillAmount(0);
  bar.addComponent<UiPlacement>().at(0.5f, 0.5f, 520, 16, 0, 40);
  bar.addComponent<LoadingBarFill>().span = span;
  GameObject& text = e.createObject("Text", panel.ref());
  text.addComponent<Text>().setText("加载中...");
  text.addComponent<UiPlacement>().at(0.5f, 0.5f, 300, 36, 0, 84);
  return panel;
}

}  // namespace pm
