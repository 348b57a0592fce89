#include "game/avatar/control_changebtn.h"

#include "game/player_prefs.h"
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
  show(engine().extension<PlayerPrefs>().scheme, false);
}

void ControlChangebtn::Update() {
  setUp();
  int chosen = engine().extension<PlayerPrefs>().scheme;
  if (chosen != index) show(chosen, true);
}

// The scheme in force and its icon: tilt shows the steering icon, the wheel the left-right icon,
// the buttons the tilt icon. Back to the buttons, the left and right buttons come back on.
void ControlChangebtn::show(int scheme, bool change) {
  index = scheme < 0 || scheme > 2 ? 0 : scheme;
  mobctl->ChangeController(index);
  SteeringButton->setActive(index == 1);
  LeftRightButton->setActive(index == 2);
  MobileTiltButton->setActive(index == 0);
  if (index == 0 && change) {
    LeftMove->setActive(true);
    RightMove->setActive(true);
  }
}

void ControlChangebtn::ChangeControl() {
  setUp();
  show((index + 1) % 3, true);
  engine().extension<PlayerPrefs>().setScheme(index);
}

}  // namespace pm
