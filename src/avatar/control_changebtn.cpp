#include "avatar/control_changebtn.h"

#include "platform/engine/engine.h"

namespace pm {

PM_DEFINE_COMPONENT(ControlChangebtn, ::pm::Component, [](auto& c) { c.op("ChangeControl", &ControlChangebtn::ChangeControl); })

void ControlChangebtn::Start() {
  mobctl = engine().findObjectOfType<MobileControls>();
  index = 0;
  mobctl->ChangeController(0);
}

void ControlChangebtn::ChangeControl() {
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
