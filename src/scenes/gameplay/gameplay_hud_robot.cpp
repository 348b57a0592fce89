// The robot form's HUD (robotUI): its health bar, the stick that walks and the jump, the form
// switch and pause, and the gun's and the launcher's buttons with their firing points and kick.
#include "game/avatar/fire_button.h"
#include "game/avatar/missile.h"
#include "game/avatar/robot_convert.h"
#include "game/avatar/weapon_rows.h"
#include "kits/shooter/health_hud.h"
#include "kits/shooter/input_control.h"
#include "kits/shooter/player_health.h"
#include "platform/engine/engine.h"
#include "platform/input/touch_controls.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_placement.h"
#include "scenes/common/ui_parts.h"
#include "scenes/gameplay/gameplay_hud_parts.h"

namespace pm::gameplay::hud {

namespace {
// The health bar, top middle, on a dark frame.
void healthBar(Engine& e, Built& b, GameObject& robotUI) {
  PlayerHealth& health = *b.robotPlayer->getComponent<PlayerHealth>();
  b.lm->robotHealth = health.self<PlayerHealth>();
  GameObject& frame = e.createObject("HealthFrame", robotUI.ref());
  frame.addComponent<Image>().color = {0.08f, 0.09f, 0.12f, 0.8f};
  pin(frame, 0.5f, 0, 328, 26, 0, 120);
  GameObject& bar = e.createObject("Health", robotUI.ref());
  bar.addComponent<Image>().color = {0.3f, 0.85f, 0.35f, 1};
  pin(bar, 0.5f, 0, 320, 18, 0, 124);
  bar.addComponent<HealthBar>().health = health.self<PlayerHealth>();
}

// The touch controls: a stick on the left half walks, a drag on the right half looks, and a jump
// button.
void walkControls(Engine& e, Built& b, GameObject& robotUI) {
  GameObject& stick = e.createObject("MoveStick", robotUI.ref());
  stick.addComponent<Image>().color = {1, 1, 1, 0.18f};
  pin(stick, 0, 1, 190, 190, 48, -48);
  GameObject& knob = e.createObject("Knob", stick.ref());
  knob.addComponent<Image>().color = {1, 1, 1, 0.45f};
  TouchControls& touch = stick.addComponent<TouchControls>();
  touch.knob = knob.addComponent<UiPlacement>().self<UiPlacement>();
  touch.knob->at(0.5f, 0.5f, 84, 84);

  Ref<InputControl> input = b.robotPlayer->getComponent<InputControl>();
  Button& jump = button(e, "Jump", robotUI.ref(), "跳");
  jump.bindDown(input, "JumpDown");
  jump.bindUp(input, "JumpUp");
  pin(jump, 1, 1, 110, 110, -24, -190);
  style(jump, UiIcon::None, UiRole::Secondary);
}

// A weapon's firing point ("Fireside") on its mount on the robot's eye.
GameObject& firingPoint(Engine& e, GameObject& eye, const WeaponRow& w) {
  GameObject& point = e.createObject("Fireside", eye.find(w.mount));
  point.setLocalPosition(w.muzzle);
  point.setLocalRotation(Quat::euler(w.aim.x, w.aim.y, w.aim.z));
  return point;
}

// A weapon's HUD button, pressed down into the component that fires it.
Button& weaponButton(Engine& e, GameObject& robotUI, const WeaponRow& w, Component& fires) {
  const WeaponButton& k = w.button;
  Button& b = bound(e, k.name, robotUI.ref(), fires, "BulletFireDown", k.caption);
  pin(b, 1, 1, k.width, k.height, k.dx, k.dy);
  style(b, k.icon);
  return b;
}

FireButton& gunControls(Engine& e, Built& b, GameObject& robotUI, GameObject& eye, const Sounds& sounds) {
  const WeaponRow& row = weapon(Weapon::Gun);
  FireButton& gun = robotUI.addComponent<FireButton>();
  gun.Fireside = firingPoint(e, eye, row).ref();
  gun.BulletPrefeb = Template{row.projectile};
  gun.muzzleFlash = Template{row.flash};
  // Muzzle flashes above the fire button while it is held: HUD images, not panels, so the other
  // controls still take touches while the gun fires.
  gun.img1 = ui::panel(e, robotUI.ref(), "img1", false, {1, 0.8f, 0.2f, 0.9f}).ref();
  pin(*gun.img1, 1, 1, 60, 10, -106, -176);
  gun.img2 = ui::panel(e, robotUI.ref(), "img2", false, {1, 0.5f, 0.1f, 0.9f}).ref();
  pin(*gun.img2, 1, 1, 60, 10, -26, -176);
  // The shots kick the robot's right arm and its gun.
  GameObject& robotBody = *b.walkingRobot->find("Robot1");
  gun.body = robotBody.getComponent<BodyRig>();
  gun.gunArm = robotBody.find("ArmR");
  gun.gunModel = eye.find(row.models.front().name);
  gun.gun = robotUI.addComponent<AudioSource>().self<AudioSource>();
  gun.gunsound = sounds.gun;
  Button& fire = weaponButton(e, robotUI, row, gun);
  fire.bindUp(gun.self<Component>(), "BulletFireUp");
  return gun;
}

Missile& launcherControls(Engine& e, Built& b, GameObject& robotUI, GameObject& eye, FireButton& gun,
                          const Sounds& sounds) {
  const WeaponRow& row = weapon(Weapon::Missile);
  Missile& launcher = robotUI.addComponent<Missile>();
  launcher.Fireside = firingPoint(e, eye, row).ref();
  launcher.BulletPrefeb = Template{row.projectile};
  launcher.launchPuff = Template{row.flash};
  // The missile's reload, a bar over its button.
  launcher.img = ui::panel(e, robotUI.ref(), "img", false, {0, 0, 0, 0.7f}).ref();
  pin(*launcher.img, 1, 1, 120, 10, -182, -146);
  launcher.SmokeParticle = e.createObject("SmokeParticle", robotUI.ref(), false).ref();
  launcher.MissileS = gun.gun;
  // A launch kicks the pod and the left shoulder.
  launcher.body = gun.body;
  launcher.podArm = b.walkingRobot->find("Robot1")->find("ArmL");
  launcher.podModel = eye.find(row.models.front().name);
  launcher.Missilesound = sounds.missile;
  launcher.MissileBtn = weaponButton(e, robotUI, row, launcher).gameObject().ref();
  return launcher;
}
}  // namespace

void robotHud(Engine& e, Built& b, GameObject& hud, const Sounds& sounds) {
  LevelManagers& lm = *b.lm;
  RobotConvert& convert = *b.convert->getComponent<RobotConvert>();
  GameObject& robotUI = e.createObject("robotUI", hud.ref(), false);
  b.robotUI = robotUI.ref();
  convert.robotUI = robotUI.ref();
  // First, so the buttons draw over the hit flash.
  healthBar(e, b, robotUI);
  hitFeedback(e, b, robotUI, sounds);
  walkControls(e, b, robotUI);
  style(pin(bound(e, "FormSwitch", robotUI.ref(), convert, "OnclickCar", "变形"), 1, 0, 130, 64, -92, 16),
        UiIcon::FormSwitch);
  style(pin(bound(e, "Pause", robotUI.ref(), lm, "Pause", "暂停"), 1, 0, 64, 64, -16, 16), UiIcon::Pause);
  GameObject& eye = *b.robotPlayer->find("Eye");
  FireButton& gun = gunControls(e, b, robotUI, eye, sounds);
  Missile& launcher = launcherControls(e, b, robotUI, eye, gun, sounds);
  aimMarks(e, b, robotUI, eye, gun, launcher);
}

}  // namespace pm::gameplay::hud
