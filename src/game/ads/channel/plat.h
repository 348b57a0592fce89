// Put on scene objects meant only for the channels whose row shows them (OPPO): on every other
// channel the object deactivates itself before its first frame.
#pragma once

#include "platform/engine/engine_fwd.h"

namespace pm {

class plat : public Component {
  PM_COMPONENT(plat)
 public:
  void Start() override;

 private:
  ObjRef self_;
};

}  // namespace pm
