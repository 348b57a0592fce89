#include "game/menus/level_selection.h"

#include <algorithm>
#include <cstdint>

#include "game/ads/channel/ad_empty.h"
#include "game/menus/menu_gate.h"
#include "game/mission/mission_catalogue.h"
#include "game/progress_keys.h"
#include "platform/anim/animation.h"
#include "platform/engine/engine.h"
#include "platform/ui/ui_style.h"

namespace pm {

PM_DEFINE_COMPONENT(LevelSelection, ::pm::Component, [](auto& c) {
  c.op("OnLevelSelect", &LevelSelection::OnLevelSelect);
  c.op("Delay", &LevelSelection::Delay);
  c.op("unLockNectLevel", &LevelSelection::unLockNectLevel);
  c.op("UnlockLevels", &LevelSelection::UnlockLevels);
  c.op("ok", &LevelSelection::ok);
  c.op("onBack", &LevelSelection::onBack);
  c.op("sounds", &LevelSelection::sounds);
  c.op("HideToast", &LevelSelection::HideToast);
})

namespace {
ObjRef lockOverlay(const ObjRef& button) {
  return button->child(0);
}
}  // namespace

void LevelSelection::Awake() {
  engine().setTimeScale(1);
}

void LevelSelection::Start() {
  Settings& store = engine().settings();
  int c = store.getInt(keys::UnlockLevels);
  if (c >= missions(engine()).count()) levelunlockButton->gameObject().setActive(false);
  // An absent count is the first run. A negative one can only be damage; it is treated alike, so
  // at least mission 1 is always playable.
  if (c <= 0) {
    store.setInt(keys::UnlockLevels, 1);
    c = 1;
  }
  unlockUpTo(c);
  markProgress(c);
  if (c < missions(engine()).count()) log("观看广告解锁关卡被注释");
}

void LevelSelection::unlockUpTo(int count) {
  const int n = std::min<long long>(count, static_cast<long long>(Level.size()));
  for (int i = 0; i < n; ++i) lockOverlay(Level[static_cast<size_t>(i)])->setActive(false);
}

void LevelSelection::UnlockLevels() {
  unlockUpTo(engine().settings().getInt(keys::UnlockLevels));
}

// A check on the missions won (a video's unlock plays nothing through); the first locked one is
// the one a video would open next. Only the buttons' looks change.
void LevelSelection::markProgress(int unlocked) {
  const auto won = static_cast<uint32_t>(engine().settings().getInt(keys::MissionsWon));
  for (size_t i = 0; i < Level.size(); ++i) {
    if (!Level[i]) continue;
    Ref<UiStyle> style = Level[i]->getComponent<UiStyle>();
    if (!style) continue;
    const int n = static_cast<int>(i) + 1;
    const bool wonIt = n <= 32 && ((won >> (n - 1)) & 1u) != 0;
    style->icon = wonIt ? UiIcon::Check : n == unlocked + 1 ? UiIcon::Play : UiIcon::None;
  }
}

void LevelSelection::HideToast() {
  if (LockedToast) LockedToast->setActive(false);
}

void LevelSelection::OnLevelSelect(int no) {
  log("选择关卡按钮");
  AdEmpty::Instance->ADShowNative(true);
  if (no < 1 || static_cast<size_t>(no) > Level.size()) return;
  if (lockOverlay(Level[static_cast<size_t>(no - 1)])->activeInHierarchy()) {
    if (LockedToast) {
      LockedToast->setActive(true);
      Invoke("HideToast", 1.5);
    }
    return;
  }
  engine().settings().setInt(keys::LevelNo, no);
  Loading->setActive(true);
  Ref<Animation> bar = LoadingLine->getComponent<Animation>();
  if (!bar) throw SceneError("the loading bar has no animation player");
  bar->Play("LoadingBar");
  Invoke("Delay", 1);
}

void LevelSelection::Delay() {
  engine().loadScene("GamePlay");
}

void LevelSelection::unLockNectLevel() {
  Settings& store = engine().settings();
  const int c = store.getInt(keys::UnlockLevels);
  if (c >= missions(engine()).count()) return;
  lockOverlay(at(Level, c, "Level"))->setActive(false);
  store.setInt(keys::UnlockLevels, c + 1);
  markProgress(c + 1);
  // Nothing left to unlock: another video would pay nothing.
  if (c + 1 >= missions(engine()).count() && levelunlockButton)
    levelunlockButton->gameObject().setActive(false);
  // The marker shows which mission the next video would unlock.
  if (static_cast<size_t>(c) + 1 < Level.size())
    lockOverlay(Level[static_cast<size_t>(c) + 1])->child(0)->setActive(true);
}

void LevelSelection::ok() {
  NoVideoDialouges->setActive(false);
}

void LevelSelection::onBack() {
  menus::back(menus::Screen::RobotSelection);
}

void LevelSelection::sounds() {
  menus::playClick(engine(), butsound);
}

}  // namespace pm
