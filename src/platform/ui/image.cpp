#include "platform/ui/image.h"

#include <algorithm>

#include "platform/engine/engine.h"

namespace pm {

PM_DEFINE_COMPONENT(Image, ::pm::Component, [](auto& c) { c.op("setFillAmount", &Image::setFillAmount); })

void Image::setFillAmount(float amount) {
  // A ratio computed from a zero maximum comes in as NaN; draw nothing rather than garbage.
  fill_ = amount > 0 ? std::min(amount, 1.0f) : 0.0f;
}

}  // namespace pm
