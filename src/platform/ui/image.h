// A picture on the screen, tinted by a colour. The fill amount draws part of it: health and
// fuel bars, cool-down rings.
#pragma once

#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/render/sprite.h"

namespace pm {

class Image : public Component {
  PM_COMPONENT(Image)
 public:
  float fillAmount() const { return fill_; }
  void setFillAmount(float amount);  // clamped to 0..1

  Color color;
  std::shared_ptr<Sprite> sprite;

 private:
  float fill_ = 1;
};

}  // namespace pm
