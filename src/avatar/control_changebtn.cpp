#include "avatar/control_changebtn.h"

#include "platform/engine/engine.h"

namespace pm {

PM_DEFINE_COMPONENT(ControlChangebtn, ::pm::Component,
                    [](auto& c) { c.op("ChangeControl", &ControlChangebtn::ChangeControl); })

void ControlChangebtn::Start() {
  setUp();
}

// A tap can land in the scene's first frame, before Start: the press sets up first, and Start
// then keeps the scheme it chose.
void ControlChangebtn::setUp() {
  if (setUp_) return;
  setUp_ = true;
  mobctl = engine().findObjectOfType<MobileControls>();
  index = 0;
  mobctl->ChangeController(0);
}

void ControlChangebtn::ChangeControl() {
  setUp();
  if (index < 0 || index > 2) index = 0;
  mobctl->ChangeController(index);
  index = index + 1;
  if (index == 1) {
    SteeringButton->setActive(true);
    LeftRightButton->setActive(false);
    MobileTiltButton->setActive(false);
    mobctl->ChangeController(1);
  }
  if (index == 2) {
    SteeringButton->setActive(false);
    LeftRightButton->setActive(true);
    MobileTiltButton->setActive(false);
    mobctl->ChangeController(2);
  }
  if (index == 3) {
    index = 0;
    LeftMove->setActive(true);
    RightMove->setActive(true);
    LeftRightButton->setActive(false);
    MobileTiltButton->setActive(true);
    mobctl->ChangeController(0);
  }
}

}  // namespace pm
