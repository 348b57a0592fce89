// The car form's HUD (carUI): the form switch, pause and police lights, the control scheme's
// button, the steering buttons or wheel, and the pedals.
#include "game/avatar/control_changebtn.h"
#include "game/avatar/robot_convert.h"
#include "game/traffic/police_lights.h"
#include "kits/vehicle/mobile_controls.h"
#include "kits/vehicle/steering_view.h"
#include "kits/vehicle/wheel_touch.h"
#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "scenes/gameplay/gameplay_hud_parts.h"

namespace pm::gameplay::hud {

namespace {
// Across the top right: the form switch, the police lights and pause.
void carButtons(Engine& e, Built& b, GameObject& carUI, RobotConvert& convert) {
  LevelManagers& lm = *b.lm;
  style(pin(bound(e, "FormSwitch", carUI.ref(), convert, "OnclickCar", "变形"), 1, 0, 130, 64, -292, 16),
        UiIcon::FormSwitch);
  style(pin(bound(e, "Pause", carUI.ref(), lm, "Pause", "暂停"), 1, 0, 64, 64, -16, 16), UiIcon::Pause);
  UiStyle& lightsLook =
      style(pin(bound(e, "PoliceLights", carUI.ref(), lm, "CarSoundOn", "警灯"), 1, 0, 120, 64, -92, 16),
            UiIcon::Lights);
  Ref<PoliceLights> lights = b.car->find("CarSoundon")
                                 ? b.car->find("CarSoundon")->getComponent<PoliceLights>()
                                 : Ref<PoliceLights>{};
  lightsLook.lit = [lights] { return lights && lights->activeLight; };
}

// Top left: the button that steps through the steering schemes, showing the icon of the one on.
ControlChangebtn& schemeButton(Engine& e, GameObject& carUI) {
  GameObject& scheme = e.createObject("ControlScheme", carUI.ref());
  scheme.addComponent<Image>();
  pin(scheme, 0, 0, 130, 64, 16, 16);
  label(e, "Text", scheme.ref(), "操控");
  ControlChangebtn& change = scheme.addComponent<ControlChangebtn>();
  scheme.addComponent<Button>().bind(change.self<Component>(), "ChangeControl");
  change.SteeringButton = e.createObject("SteeringButton", scheme.ref(), false).ref();
  change.SteeringButton->addComponent<UiStyle>().icon = UiIcon::Tilt;
  change.LeftRightButton = e.createObject("LeftRightButton", scheme.ref(), false).ref();
  change.LeftRightButton->addComponent<UiStyle>().icon = UiIcon::Wheel;
  change.MobileTiltButton = e.createObject("MobileTiltButton", scheme.ref()).ref();
  change.MobileTiltButton->addComponent<UiStyle>().icon = UiIcon::LeftRight;
  return change;
}

// A button held down into the car's controls (`down` on press, `up` on release).
ObjRef pedal(Engine& e, GameObject& carUI, MobileControls& controls, const char* name, const char* down,
             const char* up, const char* caption) {
  Button& p = button(e, name, carUI.ref(), caption);
  p.bindDown(controls.self<Component>(), down);
  p.bindUp(controls.self<Component>(), up);
  return p.gameObject().ref();
}

// Bottom left: left and right, shown only while the scheme steers with them.
void steerButtons(Engine& e, GameObject& carUI, MobileControls& controls, ControlChangebtn& change,
                  SteeringView& steering) {
  Ref<SteeringView> view = steering.self<SteeringView>();
  auto steerButton = [&](const char* name, const char* down, const char* up, const char* caption, float dx) {
    ObjRef ref = pedal(e, carUI, controls, name, down, up, caption);
    pin(*ref, 0, 1, 110, 110, dx, -16);
    ref->addComponent<UiStyle>().shown = [view] { return !view || view->buttonsShown(); };
    return ref;
  };
  change.LeftMove = steerButton("LeftMove", "LeftDown", "LeftUp", "左", 16);
  change.RightMove = steerButton("RightMove", "RightDown", "RightUp", "右", 146);
}

// Bottom right: gas, brake and the handbrake.
void pedals(Engine& e, GameObject& carUI, MobileControls& controls) {
  pin(*pedal(e, carUI, controls, "Gas", "GasDown", "GasUp", "油门"), 1, 1, 120, 140, -16, -16);
  pin(*pedal(e, carUI, controls, "Brake", "BrakeDown", "BrakeUp", "刹车"), 1, 1, 120, 110, -150, -16);
  // Over the brake, for the thumb that steers with buttons or the wheel; tilt leaves both hands on
  // the phone's edges, and the handbrake on the keyboard.
  ObjRef handbrake = pedal(e, carUI, controls, "Handbrake", "HandbrakeDown", "HandbrakeUp", "手刹");
  pin(*handbrake, 1, 1, 120, 64, -150, -142);
  Ref<MobileControls> mobile = controls.self<MobileControls>();
  handbrake->addComponent<UiStyle>().shown = [mobile] { return !mobile || !mobile->tiltSteering(); };
}
}  // namespace

void carHud(Engine& e, Built& b, GameObject& hud) {
  RobotConvert& convert = *b.convert->getComponent<RobotConvert>();
  GameObject& carUI = e.createObject("carUI", hud.ref());
  b.carUI = carUI.ref();
  convert.carUI = carUI.ref();
  carButtons(e, b, carUI, convert);
  MobileControls& controls = *b.car->getComponent<MobileControls>();
  ControlChangebtn& change = schemeButton(e, carUI);
  // The wheel or the tilt hint in place of the left and right buttons when those do not steer.
  SteeringView& steering = carUI.addComponent<SteeringView>();
  steering.controls = controls.self<MobileControls>();
  carUI.addComponent<WheelTouch>().controls = controls.self<MobileControls>();
  steerButtons(e, carUI, controls, change, steering);
  pedals(e, carUI, controls);
}

}  // namespace pm::gameplay::hud
