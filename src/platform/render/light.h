// A point of light: the siren, street lamps. The component's enabled flag switches it on and off.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace pm {

class Light : public Component {
  PM_COMPONENT(Light)
 public:
  Color color;
  float intensity = 1;
  float range = 10;  // world units

  bool on() const { return enabled(); }
};

}  // namespace pm
