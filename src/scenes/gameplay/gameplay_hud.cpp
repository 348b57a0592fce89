// The HUD of both forms (the robot's with its health, hit flash and touch controls), the objective
// panel and the mission's panels.
#include <algorithm>
#include <cmath>
#include <functional>

#include "ads/mediation/s_ads_triggers.h"
#include "ads/mediation/s_rewardedvideo.h"
#include "avatar/control_changebtn.h"
#include "avatar/fire_button.h"
#include "avatar/missile.h"
#include "avatar/robot_convert.h"
#include "avatar/weapon_rows.h"
#include "game/prefs_follower.h"
#include "mission/anim_func.h"
#include "mission/game_over.h"
#include "mission/hit_mark_color.h"
#include "mission/kill_popup.h"
#include "mission/mission_catalogue.h"
#include "platform/anim/animator.h"
#include "platform/engine/engine.h"
#include "platform/input/touch_controls.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "platform/shooter/aim.h"
#include "platform/shooter/health_hud.h"
#include "platform/shooter/input_control.h"
#include "platform/shooter/missile_lock.h"
#include "platform/shooter/player_health.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_placement.h"
#include "platform/ui/ui_style.h"
#include "platform/vehicle/mobile_controls.h"
#include "platform/vehicle/steering_view.h"
#include "platform/vehicle/wheel_touch.h"
#include "scenes/common/settings_screen.h"
#include "scenes/common/ui_parts.h"
#include "scenes/gameplay/gameplay_parts.h"
#include "traffic/police_lights.h"

namespace pm::gameplay {

namespace {
// A mission's panel or dialog: over the HUD, and nothing under it takes a click while it shows.
GameObject& panel(Engine& e, const std::string& name, ObjRef parent, bool active = false) {
  GameObject& p = e.createObject(name, parent, active);
  p.addComponent<Image>().color = {0, 0, 0, 0.7f};
  p.addComponent<UiCanvas>().in(UiLayer::Panels, true);
  return p;
}

GameObject& label(Engine& e, const std::string& name, ObjRef parent, const std::string& text,
                  bool active = true) {
  GameObject& l = e.createObject(name, parent, active);
  l.addComponent<Text>().setText(text);
  return l;
}

Button& button(Engine& e, const std::string& name, ObjRef parent, const std::string& caption) {
  GameObject& b = e.createObject(name, parent);
  b.addComponent<Image>();
  label(e, "Text", b.ref(), caption);
  return b.addComponent<Button>();
}

// Pins an element to a point of the screen (or of the panel it is in); see UiPlacement.
void pin(GameObject& g, float ax, float ay, float w, float h, float dx = 0, float dy = 0) {
  g.addComponent<UiPlacement>().at(ax, ay, w, h, dx, dy);
}
Component& pin(Component& c, float ax, float ay, float w, float h, float dx = 0, float dy = 0) {
  pin(c.gameObject(), ax, ay, w, h, dx, dy);
  return c;
}
UiStyle& style(Component& c, UiIcon icon, UiRole role = UiRole::Auto) {
  return c.gameObject().addComponent<UiStyle>().with(icon, role);
}
// The dialogues sit in the middle of the screen: a heading, a line or two, a row of buttons.
void dialogue(GameObject& g) {
  pin(g, 0.5f, 0.5f, 600, 230);
}
GameObject& heading(Engine& e, ObjRef parent, const std::string& text) {
  GameObject& t = label(e, "Title", parent, text);
  t.addComponent<UiStyle>().role = UiRole::Title;
  return t;
}

Button& bound(Engine& e, const std::string& name, ObjRef parent, Component& target, const char* op,
              const std::string& caption, Value arg = {}) {
  Button& b = button(e, name, parent, caption);
  b.bind(target.self<Component>(), op, std::move(arg));
  return b;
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

// White at the picture's edges fading to clear a sixth of the way in, for a tint to colour.
std::shared_ptr<Sprite> edgeGlow() {
  constexpr int kW = 64, kH = 36;
  auto tex = std::make_shared<Texture>();
  tex->name = "EdgeGlow";
  tex->width = kW;
  tex->height = kH;
  tex->rgba.resize(kW * kH * 4);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      float edge = std::min(std::min(x, kW - 1 - x) / (kW / 6.0f), std::min(y, kH - 1 - y) / (kH / 6.0f));
      float a = 1 - std::min(edge, 1.0f);
      uint8_t* px = &tex->rgba[static_cast<size_t>((y * kW + x) * 4)];
      px[0] = px[1] = px[2] = 255;
      px[3] = static_cast<uint8_t>(255 * a * a);
    }
  }
  return Sprite::create(tex, {0, 0, kW, kH});
}

// A white square picture `size` pixels across, clear where `alpha` (of a pixel's offset from the
// middle) says, for an image's colour to tint.
std::shared_ptr<Sprite> tintable(const char* name, int size,
                                 const std::function<float(float, float)>& alpha) {
  auto tex = std::make_shared<Texture>();
  tex->name = name;
  tex->width = tex->height = size;
  tex->rgba.resize(static_cast<size_t>(size * size * 4));
  const float c = static_cast<float>(size - 1) / 2;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      uint8_t* px = &tex->rgba[static_cast<size_t>((y * size + x) * 4)];
      px[0] = px[1] = px[2] = 255;
      px[3] = static_cast<uint8_t>(
          255 * std::clamp(alpha(static_cast<float>(x) - c, static_cast<float>(y) - c), 0.0f, 1.0f));
    }
  }
  return Sprite::create(tex, {0, 0, static_cast<float>(size), static_cast<float>(size)});
}

// A ring with a dot in its middle, clear elsewhere, for the crosshair's colour to tint.
std::shared_ptr<Sprite> crosshairRing() {
  return tintable("Crosshair", 48, [](float dx, float dy) {
    const float r = std::hypot(dx, dy);
    const float ring = 1 - std::min(std::abs(r - 17.5f) / 2.5f, 1.0f),
                dot = 1 - std::min(std::max(r - 2.5f, 0.0f), 1.0f);
    // Gaps at the four points of the compass, so the target shows through.
    const bool gap = std::min(std::abs(dx), std::abs(dy)) < 3;
    return std::max(gap ? 0 : ring, dot);
  });
}

// The launcher's lock on a target: a ring with four ticks pointing in at it.
std::shared_ptr<Sprite> lockRing() {
  return tintable("LockRing", 64, [](float dx, float dy) {
    const float r = std::hypot(dx, dy);
    // The ticks: on the diagonals, from the ring inwards.
    const bool tick = std::abs(std::abs(dx) - std::abs(dy)) < 2.5f && r > 17 && r < 27;
    return tick ? 1 : 1 - std::min(std::abs(r - 27) / 2.0f, 1.0f);
  });
}

// The robot form's health bar, the red flash of a hit and its sound, and the touch controls: a
// stick on the left half walks, a drag on the right half looks, and a jump button.
void robotControls(Engine& e, Built& b, GameObject& robotUI, const Sounds& sounds) {
  LevelManagers& lm = *b.lm;
  PlayerHealth& health = *b.robotPlayer->getComponent<PlayerHealth>();
  lm.robotHealth = health.self<PlayerHealth>();

  GameObject& frame = e.createObject("HealthFrame", robotUI.ref());
  frame.addComponent<Image>().color = {0.08f, 0.09f, 0.12f, 0.8f};
  pin(frame, 0.5f, 0, 328, 26, 0, 120);
  GameObject& bar = e.createObject("Health", robotUI.ref());
  bar.addComponent<Image>().color = {0.3f, 0.85f, 0.35f, 1};
  pin(bar, 0.5f, 0, 320, 18, 0, 124);
  bar.addComponent<HealthBar>().health = health.self<PlayerHealth>();

  // One picture over the whole screen, clear in the middle and glowing at the edges; no children,
  // so it takes no taps.
  GameObject& flashHolder = e.createObject("HitFlash", robotUI.ref());
  Image& glow = flashHolder.addComponent<Image>();
  glow.sprite = edgeGlow();
  glow.color = {0.9f, 0.05f, 0.05f, 0};
  pin(flashHolder, 0.5f, 0.5f, 0, 0);
  DamageFlash& flash = flashHolder.addComponent<DamageFlash>();
  flash.edges.push_back(glow.self<Image>());
  flash.sound = sounds.playerHit;
  flash.speaker = b.robotPlayer->getComponent<AudioSource>();
  flash.health = health.self<PlayerHealth>();
  // Where the hits come from, round the crosshair.
  DamageMarkers& markers = e.createObject("HitMarkers", robotUI.ref()).addComponent<DamageMarkers>();
  markers.health = flash.health;
  markers.camera = b.robotPlayer->getComponent<Aim>()->camera;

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
}  // namespace

void buildHud(Engine& e, Built& b, const Sounds& sounds) {
  LevelManagers& lm = *b.lm;
  RobotConvert& convert = *b.convert->getComponent<RobotConvert>();
  GameObject& hud = e.createObject("HUD");
  hud.addComponent<UiCanvas>().layer = UiLayer::Hud;
  b.hud = hud.ref();

  // Car form.
  GameObject& carUI = e.createObject("carUI", hud.ref());
  b.carUI = carUI.ref();
  convert.carUI = carUI.ref();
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
  MobileControls& controls = *b.car->getComponent<MobileControls>();
  GameObject& scheme = e.createObject("ControlScheme", carUI.ref());
  scheme.addComponent<Image>();
  pin(scheme, 0, 0, 130, 64, 16, 16);
  label(e, "Text", scheme.ref(), "操控");
  ControlChangebtn& change = scheme.addComponent<ControlChangebtn>();
  scheme.addComponent<Button>().bind(change.self<Component>(), "ChangeControl");
  // The scheme's icons: the button shows the one that is on.
  change.SteeringButton = e.createObject("SteeringButton", scheme.ref(), false).ref();
  change.SteeringButton->addComponent<UiStyle>().icon = UiIcon::Tilt;
  change.LeftRightButton = e.createObject("LeftRightButton", scheme.ref(), false).ref();
  change.LeftRightButton->addComponent<UiStyle>().icon = UiIcon::Wheel;
  change.MobileTiltButton = e.createObject("MobileTiltButton", scheme.ref()).ref();
  change.MobileTiltButton->addComponent<UiStyle>().icon = UiIcon::LeftRight;
  // The wheel or the tilt hint in place of the left and right buttons when those do not steer.
  SteeringView& steering = carUI.addComponent<SteeringView>();
  steering.controls = controls.self<MobileControls>();
  carUI.addComponent<WheelTouch>().controls = controls.self<MobileControls>();
  auto pedal = [&](const char* name, const char* down, const char* up, const char* caption) {
    Button& p = button(e, name, carUI.ref(), caption);
    p.bindDown(controls.self<Component>(), down);
    p.bindUp(controls.self<Component>(), up);
    return p.gameObject().ref();
  };
  Ref<SteeringView> view = steering.self<SteeringView>();
  auto steerButton = [&](const char* name, const char* down, const char* up, const char* caption, float dx) {
    ObjRef ref = pedal(name, down, up, caption);
    pin(*ref, 0, 1, 110, 110, dx, -16);
    ref->addComponent<UiStyle>().shown = [view] { return !view || view->buttonsShown(); };
    return ref;
  };
  change.LeftMove = steerButton("LeftMove", "LeftDown", "LeftUp", "左", 16);
  change.RightMove = steerButton("RightMove", "RightDown", "RightUp", "右", 146);
  pin(*pedal("Gas", "GasDown", "GasUp", "油门"), 1, 1, 120, 140, -16, -16);
  pin(*pedal("Brake", "BrakeDown", "BrakeUp", "刹车"), 1, 1, 120, 110, -150, -16);
  // Over the brake, for the thumb that steers with buttons or the wheel; tilt leaves both hands on
  // the phone's edges, and the handbrake on the keyboard.
  ObjRef handbrake = pedal("Handbrake", "HandbrakeDown", "HandbrakeUp", "手刹");
  pin(*handbrake, 1, 1, 120, 64, -150, -142);
  Ref<MobileControls> mobile = controls.self<MobileControls>();
  handbrake->addComponent<UiStyle>().shown = [mobile] { return !mobile || !mobile->tiltSteering(); };

  // Robot form.
  GameObject& robotUI = e.createObject("robotUI", hud.ref(), false);
  b.robotUI = robotUI.ref();
  convert.robotUI = robotUI.ref();
  robotControls(e, b, robotUI, sounds);  // first, so the buttons draw over the hit flash
  style(pin(bound(e, "FormSwitch", robotUI.ref(), convert, "OnclickCar", "变形"), 1, 0, 130, 64, -92, 16),
        UiIcon::FormSwitch);
  style(pin(bound(e, "Pause", robotUI.ref(), lm, "Pause", "暂停"), 1, 0, 64, 64, -16, 16), UiIcon::Pause);
  GameObject& eye = *b.robotPlayer->find("Eye");
  const WeaponRow& gunRow = weapon(Weapon::Gun);
  FireButton& gun = robotUI.addComponent<FireButton>();
  gun.Fireside = firingPoint(e, eye, gunRow).ref();
  gun.BulletPrefeb = Template{gunRow.projectile};
  gun.muzzleFlash = Template{gunRow.flash};
  // Muzzle flashes above the fire button while it is held: HUD images, not panels, so the other
  // controls still take touches while the gun fires.
  gun.img1 = ui::panel(e, robotUI.ref(), "img1", false, {1, 0.8f, 0.2f, 0.9f}).ref();
  pin(*gun.img1, 1, 1, 60, 10, -106, -176);
  gun.img2 = ui::panel(e, robotUI.ref(), "img2", false, {1, 0.5f, 0.1f, 0.9f}).ref();
  pin(*gun.img2, 1, 1, 60, 10, -26, -176);
  // The shots kick the robot's right arm and its gun; a launch, the pod and the left shoulder.
  GameObject& robotBody = *b.walkingRobot->find("Robot1");
  gun.body = robotBody.getComponent<BodyRig>();
  gun.gunArm = robotBody.find("ArmR");
  gun.gunModel = eye.find(gunRow.models.front().name);
  gun.gun = robotUI.addComponent<AudioSource>().self<AudioSource>();
  gun.gunsound = sounds.gun;
  Button& fire = weaponButton(e, robotUI, gunRow, gun);
  fire.bindUp(gun.self<Component>(), "BulletFireUp");

  const WeaponRow& missileRow = weapon(Weapon::Missile);
  Missile& launcher = robotUI.addComponent<Missile>();
  launcher.Fireside = firingPoint(e, eye, missileRow).ref();
  launcher.BulletPrefeb = Template{missileRow.projectile};
  launcher.launchPuff = Template{missileRow.flash};
  // The missile's reload, a bar over its button.
  launcher.img = ui::panel(e, robotUI.ref(), "img", false, {0, 0, 0, 0.7f}).ref();
  pin(*launcher.img, 1, 1, 120, 10, -182, -146);
  launcher.SmokeParticle = e.createObject("SmokeParticle", robotUI.ref(), false).ref();
  launcher.MissileS = gun.gun;
  launcher.body = gun.body;
  launcher.podArm = robotBody.find("ArmL");
  launcher.podModel = eye.find(missileRow.models.front().name);
  launcher.Missilesound = sounds.missile;
  launcher.MissileBtn = weaponButton(e, robotUI, missileRow, launcher).gameObject().ref();

  // In the middle of the screen, where the aim's ray leaves the camera.
  GameObject& cross = e.createObject("crossair", robotUI.ref());
  cross.addComponent<Image>().sprite = crosshairRing();
  HitMarkColor& aim = eye.addComponent<HitMarkColor>();
  pin(cross, 0.5f, 0.5f, aim.size, aim.size);
  aim.crossair = cross.getComponent<Image>();
  aim.aim = b.robotPlayer->getComponent<Aim>();
  aim.tick = AudioClip::create("HitTick", 0.08);
  aim.speaker = gun.gun;
  gun.aim = aim.aim;
  launcher.aim = aim.aim;
  MissileLock& lock = robotUI.addComponent<MissileLock>();
  lock.aim = aim.aim;
  launcher.lock = lock.self<MissileLock>();
  LockRing& ring = e.createObject("LockRing", robotUI.ref()).addComponent<LockRing>();
  ring.lock = launcher.lock;
  ring.ring = lockRing();

  // Objective panel.
  GameObject& objective = panel(e, "Objective", hud.ref());
  pin(objective, 0.5f, 0.5f, 720, 220);
  lm.Objective = objective.ref();
  GameObject& message = label(e, "msgtext", objective.ref(), "");
  message.addComponent<UiStyle>().role = UiRole::Message;
  lm.msgtext = message.getComponent<Text>();
  style(bound(e, "OK", objective.ref(), lm, "onObjOK", "OK"), UiIcon::Check);
  GameObject& typing = e.createObject("txt_sound", hud.ref());
  lm.txt_sound = typing.addComponent<AudioSource>().self<AudioSource>();
  lm.type_clip = sounds.typing;

  lm.walkRobot = e.createObject("walkRobot", {}, false).ref();
  lm.Vehicle = e.createObject("Vehicle", {}, false).ref();
  GameObject& fade = e.createObject("fadee", hud.ref(), false);
  fade.addComponent<Image>().color = {0, 0, 0, 0.7f};
  lm.fadee = fade.ref();
  pin(*lm.fadee, 0.5f, 0.5f, 0, 0);  // the whole screen
  lm.CarFPS = e.createObject("CarFPS", {}, false).ref();

  // The panels that end or pause a mission.
  GameObject& complete = panel(e, "LevelCompleteDialouge", hud.ref());
  dialogue(complete);
  heading(e, complete.ref(), "任务完成");
  lm.Result = label(e, "Result", complete.ref(), "").getComponent<Text>();
  style(bound(e, "Restart", complete.ref(), lm, "Restart", "重新开始"), UiIcon::Restart, UiRole::Secondary);
  style(bound(e, "Next", complete.ref(), lm, "Next", "下一关"), UiIcon::Next);
  style(bound(e, "MainMenu", complete.ref(), lm, "MainMenu", "主页"), UiIcon::Home, UiRole::Secondary);
  complete.addComponent<S_AdsOnEnable>().Select_Ad = S_AdsOnEnable::Interstitial_Ads::Show;
  lm.LevelCompleteDialouge = complete.ref();

  // The campaign's ending: the city at dusk behind a warm veil, the last mission's figures and a
  // thank-you; its one way on is the usual complete panel.
  GameObject& ending = panel(e, "CampaignComplete", hud.ref());
  ending.getComponent<Image>()->color = {0.32f, 0.14f, 0.22f, 0.72f};
  pin(ending, 0.5f, 0.5f, 760, 360);
  heading(e, ending.ref(), "全部任务完成!").getComponent<Text>()->color = {1, 0.82f, 0.45f, 1};
  label(e, "Story", ending.ref(), "城市的街道又恢复了平静。");
  lm.CampaignStats = label(e, "Stats", ending.ref(), "").getComponent<Text>();
  label(e, "Thanks", ending.ref(), "感谢你的游玩, 警官!");
  style(bound(e, "Continue", ending.ref(), lm, "CampaignContinue", "继续"), UiIcon::Next);
  lm.CampaignComplete = ending.ref();

  GameObject& pause = panel(e, "Pause_Dialouge_Box", hud.ref());
  dialogue(pause);
  heading(e, pause.ref(), "暂停");
  style(bound(e, "Resume", pause.ref(), lm, "Resume", "继续"), UiIcon::Play);
  style(bound(e, "Restart", pause.ref(), lm, "Restart", "重新开始"), UiIcon::Restart, UiRole::Secondary);
  style(bound(e, "MainMenu", pause.ref(), lm, "MainMenu", "主页"), UiIcon::Home, UiRole::Secondary);
  pause.addComponent<S_AdsOnEnable>().Select_Ad = S_AdsOnEnable::Interstitial_Ads::Show;
  lm.Pause_Dialouge_Box = pause.ref();
  // The settings open over the pause panel (made after it, so drawn over it) and close back to it.
  Button& openSettings = button(e, "Settings", pause.ref(), "设置");
  style(openSettings, UiIcon::None, UiRole::Secondary);
  SettingsPanel& settings = ui::settingsScreen(e, hud, hud.ref());
  openSettings.bind(settings.self<Component>(), "Open");
  hud.addComponent<PrefsFollower>();

  GameObject& failed = panel(e, "Levelfield", hud.ref());
  dialogue(failed);
  heading(e, failed.ref(), "任务失败").getComponent<Text>()->color = {1, 0.45f, 0.4f, 1};
  lm.Reason = label(e, "Reason", failed.ref(), "").getComponent<Text>();
  style(bound(e, "Restart", failed.ref(), lm, "Restart", "重新开始"), UiIcon::Restart, UiRole::Secondary);
  style(bound(e, "MainMenu", failed.ref(), lm, "MainMenu", "主页"), UiIcon::Home, UiRole::Secondary);
  GameObject& revive = e.createObject("Revive", failed.ref());
  revive.addComponent<Image>();
  revive.addComponent<UiStyle>().icon = UiIcon::Play;
  label(e, "Text", revive.ref(), "看视频复活");
  S_Rewardedvideo& video = revive.addComponent<S_Rewardedvideo>();
  revive.addComponent<Button>().bind(video.self<Component>(), "ShowRewardedVideo",
                                     std::string(S_Rewardedvideo::kRevive));
  failed.addComponent<GameOver>();
  lm.Levelfield = failed.ref();

  GameObject& rate = panel(e, "Rate_us_Dialouge", hud.ref());
  dialogue(rate);
  bound(e, "RateUs", rate.ref(), lm, "rate_us", "评分");
  style(bound(e, "Later", rate.ref(), lm, "Later", "稍后"), UiIcon::None, UiRole::Secondary);
  lm.Rate_us_Dialouge = rate.ref();

  GameObject& reviveDialog = panel(e, "RewardedTimerVideoDialogue", hud.ref());
  dialogue(reviveDialog);
  GameObject& bar = e.createObject("reviveTimeBar", reviveDialog.ref());
  lm.reviveTimeBar = bar.addComponent<Image>().self<Image>();
  bar.addComponent<Animator>();
  AnimFunc& drain = bar.addComponent<AnimFunc>();
  drain.RewardedVideoDialogue = reviveDialog.ref();
  lm.RewardedTimerVideoDialogue = reviveDialog.ref();

  // Opened from the failed panel's revive (and the revive timer's), so it is made after them and
  // lies over them.
  GameObject& noVideo = panel(e, "NoVideoAvailableDialogue", hud.ref());
  dialogue(noVideo);
  heading(e, noVideo.ref(), "暂无视频");
  style(bound(e, "OK", noVideo.ref(), lm, "OkButtonNoVideoAvailable", "OK"), UiIcon::Check);
  lm.NoVideoAvailableDialogue = noVideo.ref();
  video.NovideoAvlaible_Dialog = noVideo.ref();
  drain.NoVideoAvailableDialogue = noVideo.ref();

  for (int n = 1; n <= missions(e).count(); ++n) {
    GameObject& counter = label(e, MissionCatalogue::counterName(n), hud.ref(), "", false);
    counter.setTag("Count");
    pin(counter, 0.5f, 0, 420, 36, 0, 80);
    lm.CountTexts.push_back(counter.getComponent<Text>());
  }
  // "+1" beside the counter at each kill, with the kill sting.
  GameObject& plus = label(e, "KillPopup", hud.ref(), "");
  pin(plus, 0.5f, 0, 80, 36, 170, 80);
  plus.getComponent<Text>()->color = {1, 0.85f, 0.3f, 0};
  KillPopup& popup = plus.addComponent<KillPopup>();
  popup.sting = AudioClip::create("KillSting", 0.4);
  popup.speaker = plus.addComponent<AudioSource>().self<AudioSource>();
}

}  // namespace pm::gameplay
