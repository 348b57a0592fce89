// "LevelSelections": the ten mission buttons behind their locks, the rewarded video that unlocks
// the next one, the mission's own loading panel, and the way back to robot selection.
#include "game/ads/mediation/s_ads_triggers.h"
#include "game/ads/mediation/s_rewardedvideo.h"
#include "game/menus/level_selection.h"
#include "game/mission/mission_catalogue.h"
#include "platform/anim/animation.h"
#include "platform/engine/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_placement.h"
#include "platform/ui/ui_style.h"
#include "scenes/common/loading_bar.h"
#include "scenes/common/ui_parts.h"
#include "scenes/menus/menu_backdrop.h"
#include "scenes/menus/menu_parts.h"

namespace pm::menu_scenes {

namespace {
// The lock overlay is the button's first child (locked while it is active) and the unlock marker
// the overlay's first child, so the caption comes after them.
GameObject& missionButton(Engine& e, ObjRef parent, int n, const Click& click, Ref<Component> levels) {
  GameObject& button = e.createObject("Level" + std::to_string(n), parent);
  button.setLocalPosition(
      {static_cast<float>((n - 1) % 5) * 1.2f, static_cast<float>((n - 1) / 5) * -1.2f, 0});
  button.addComponent<Image>();
  // Two rows of five in the middle of the screen.
  button.addComponent<UiPlacement>().at(0.5f, 0.5f, 140, 110, static_cast<float>((n - 1) % 5 - 2) * 160.0f,
                                        static_cast<float>((n - 1) / 5) * 130.0f - 90.0f);
  Button& b = button.addComponent<Button>();
  button.addComponent<UiStyle>();  // a check once played, a play sign on the next to unlock
  b.bind(click.source, click.op);
  b.bind(levels, "OnLevelSelect", int64_t{n});
  GameObject& lock = ui::panel(e, button.ref(), "Lock", true, {0, 0, 0, 0.45f});
  lock.addComponent<UiStyle>().icon = UiIcon::Lock;
  GameObject& marker = ui::panel(e, lock.ref(), "UnlockMarker", false, {1, 0.8f, 0, 1});
  ui::label(e, marker.ref(), "Text", "看视频解锁");
  ui::label(e, button.ref(), "Text", std::to_string(n));
  return button;
}
}  // namespace

void buildLevelSelection(Engine& e, const Assets& a) {
  // The main menu's street seen from the crossing's far side, dimmed behind the grid.
  cityBackdrop(e);
  GameObject& camera = mainCamera(e, a);
  camera.setPosition(kBackdropStreet + Vec3{-1, 3.5f, 34});
  camera.setRotation(Quat::euler(5, 188, 0));
  GameObject& root = e.createObject("LevelSelection");
  LevelSelection& ls = root.addComponent<LevelSelection>();
  const Ref<Component> levels = ls.self<Component>();
  const Click click{levels, "sounds"};
  ls.butsound = a.click;
  ui::panel(e, root.ref(), "Dim", true, {0.05f, 0.08f, 0.16f, 0.55f})
      .addComponent<UiPlacement>()
      .at(0, 0, 0, 0);
  GameObject& title = ui::label(e, root.ref(), "Title", "选择关卡");
  title.addComponent<UiPlacement>().at(0.5f, 0, 400, 60, 0, 40);
  title.addComponent<UiStyle>().role = UiRole::Title;

  for (int n = 1; n <= missions(e).count(); ++n)
    ls.Level.push_back(missionButton(e, root.ref(), n, click, levels).ref());

  GameObject& noVideo = ui::panel(e, root.ref(), "NoVideoDialouges", false, {0, 0, 0, 0.8f});
  noVideo.addComponent<UiPlacement>().at(0.5f, 0.5f, 560, 280);
  noVideo.addComponent<UiCanvas>().in(UiLayer::Panels, true);
  ui::label(e, noVideo.ref(), "Text", "暂时没有可观看的视频，请稍后再试");
  clickButton(e, noVideo.ref(), "OK", "确定", click, levels, "ok").gameObject().addComponent<UiStyle>().icon =
      UiIcon::Check;
  ls.NoVideoDialouges = noVideo.ref();

  // The video unlocks the next mission; with no video ready it opens the dialog above instead.
  GameObject& unlock = ui::button(e, root.ref(), "levelunlockButton", "看视频解锁下一关");
  unlock.addComponent<UiPlacement>().at(0.5f, 1, 380, 64, 0, -100);
  unlock.addComponent<UiStyle>().icon = UiIcon::Play;
  S_Rewardedvideo& video = unlock.addComponent<S_Rewardedvideo>();
  video.NovideoAvlaible_Dialog = noVideo.ref();
  Ref<Button> unlockButton = unlock.getComponent<Button>();
  unlockButton->bind(click.source, click.op);
  unlockButton->bind(video.self<Component>(), "ShowRewardedVideo",
                     std::string(S_Rewardedvideo::kLevelUnlocks));
  ls.levelunlockButton = unlockButton;

  clickButton(e, root.ref(), "Back", "返回", click, levels, "onBack")
      .gameObject()
      .addComponent<UiPlacement>()
      .at(0, 1, 170, 60, 16, -16)
      .gameObject()
      .addComponent<UiStyle>()
      .with(UiIcon::Back, UiRole::Secondary);

  // A mission starts one second after its press; the banner goes away for it.
  GameObject& loading = loadingScreen(e, root.ref(), "Loading", "LoadingLine", 1, UiLayer::Panels);
  GameObject& line = *loading.find("LoadingLine");
  ls.LoadingLine = line.getComponent<Image>();
  line.addComponent<Animation>().clips = {"LoadingBar"};
  loading.addComponent<S_AdsOnEnable>().Select_Banner = S_AdsOnEnable::Banner_Ad::Hide;
  ls.Loading = loading.ref();

  // Pressing a locked mission says so for a moment, above the unlock button.
  GameObject& toast = ui::panel(e, root.ref(), "LockedToast", false, {0.08f, 0.09f, 0.12f, 0.92f});
  toast.addComponent<UiPlacement>().at(0.5f, 1, 420, 56, 0, -184);
  toast.addComponent<UiCanvas>().layer = UiLayer::Panels;
  ui::label(e, toast.ref(), "Text", "该关卡尚未解锁");
  ls.LockedToast = toast.ref();
}

}  // namespace pm::menu_scenes
