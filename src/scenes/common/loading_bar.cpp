/*
 * Fills the Image on its own object by each frame's share of span, starting again from empty when
 * enabled.
 */
#include "scenes/common/loading_bar.h"

#include "platform/engine/engine.h"
#include "platform/ui/image.h"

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
  // Guards the division below; a span of zero leaves the bar as it is.
  if (span <= 0) return;
  Image& bar = barOf(*this);
  bar.setFillAmount(static_cast<float>(bar.fillAmount() + engine().deltaTime() / span));
}

}  // namespace pm
