// The HUD's combat marks: the red flash of a hit on the robot and the markers of where hits come
// from, the crosshair and the missile's lock ring, the "+1" of a kill; and their pictures.
#include <algorithm>
#include <cmath>
#include <functional>

#include "game/avatar/fire_button.h"
#include "game/avatar/missile.h"
#include "game/mission/hit_mark_color.h"
#include "game/mission/kill_popup.h"
#include "kits/shooter/aim.h"
#include "kits/shooter/health_hud.h"
#include "kits/shooter/missile_lock.h"
#include "kits/shooter/player_health.h"
#include "platform/engine/engine.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "scenes/gameplay/gameplay_hud_parts.h"

namespace pm::gameplay::hud {

namespace {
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
}  // namespace

void hitFeedback(Engine& e, Built& b, GameObject& robotUI, const Sounds& sounds) {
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
  flash.health = b.robotPlayer->getComponent<PlayerHealth>();
  // Where the hits come from, round the crosshair.
  DamageMarkers& markers = e.createObject("HitMarkers", robotUI.ref()).addComponent<DamageMarkers>();
  markers.health = flash.health;
  markers.camera = b.robotPlayer->getComponent<Aim>()->camera;
}

void aimMarks(Engine& e, Built& b, GameObject& robotUI, GameObject& eye, FireButton& gun, Missile& launcher) {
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
}

void killPopup(Engine& e, GameObject& hud) {
  GameObject& plus = label(e, "KillPopup", hud.ref(), "");
  pin(plus, 0.5f, 0, 80, 36, 170, 80);
  plus.getComponent<Text>()->color = {1, 0.85f, 0.3f, 0};
  plus.addComponent<KillPopup>();  // the kill's sting is the mission music's
}

}  // namespace pm::gameplay::hud
