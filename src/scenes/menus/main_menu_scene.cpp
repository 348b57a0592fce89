// "MainMenu": the first scene of the program. Besides the menu it brings what lives for the whole
// run: the channel ad facade (with its dialogs and loading panels) and the mediation settings.
#include <iterator>
#include <string>

#include "ads/channel/plat.h"
#include "ads/mediation/s_ads_setting.h"
#include "ads/mediation/s_ads_triggers.h"
#include "menus/main_menus.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_placement.h"
#include "platform/ui/ui_style.h"
#include "platform/ui/ui_toggle.h"
#include "promo/s_more_games.h"
#include "scenes/common/ad_facade.h"
#include "scenes/common/ui_parts.h"
#include "scenes/menus/menu_backdrop.h"
#include "scenes/menus/menu_parts.h"

namespace pm::menu_scenes {

void buildMainMenu(Engine& e, const Assets& a) {
  cityBackdrop(e);
  Ref<AdEmpty> facade = sceneFacade(e, buildAdFacade(e));
  // The banner goes to the bottom, clear of the title and of the screens' back buttons.
  e.createObject("S_AdsSetting").addComponent<S_AdsSetting>().Banner_Position = Banner_Pos::Bottom;
  GameObject& camera = mainCamera(e, a);
  // A little above the street and looking down it, so the car reads as a car.
  camera.setPosition(kBackdropStreet + Vec3{-2.5f, 3.2f, -2});
  camera.setRotation(Quat::euler(8, 0, 0));
  const Click click{camera.getComponent<AudioSource>(), "Play"};

  GameObject& root = e.createObject("MainMenus");
  MainMenus& menu = root.addComponent<MainMenus>();
  Ref<Component> m = menu.self<Component>();
  // The menu is a column in the middle of the screen.
  root.addComponent<UiPlacement>().at(0.5f, 0.5f, 420, 700);
  ui::label(e, root.ref(), "Title", "Patrol Mech").addComponent<UiStyle>().role = UiRole::Title;
  clickButton(e, root.ref(), "Play", "开始游戏", click, m, "onPlay")
      .gameObject()
      .addComponent<UiStyle>()
      .icon = UiIcon::Play;
  clickButton(e, root.ref(), "Exit", "退出游戏", click, m, "onExit")
      .gameObject()
      .addComponent<UiStyle>()
      .role = UiRole::Secondary;
  clickButton(e, root.ref(), "RateUs", "评价我们", click, m, "onRateus")
      .gameObject()
      .addComponent<UiStyle>()
      .role = UiRole::Secondary;
  clickButton(e, root.ref(), "MoreApps", "更多应用", click, m, "onMoreApp")
      .gameObject()
      .addComponent<UiStyle>()
      .role = UiRole::Secondary;
  clickButton(e, root.ref(), "PrivacyPolicy", "隐私政策", click, facade, "YinSiZhengCe")
      .gameObject()
      .addComponent<UiStyle>()
      .role = UiRole::Secondary;
  // Only the OPPO build offers the host's "more exciting" page.
  clickButton(e, root.ref(), "MoreExciting", "更多精彩", click, facade, "ADShowMoreExciting")
      .gameObject()
      .addComponent<plat>()
      .gameObject()
      .addComponent<UiStyle>()
      .role = UiRole::Secondary;
  GameObject& clear = ui::button(e, root.ref(), "ClearData", "清除数据");
  clear.addComponent<UiStyle>().role = UiRole::Danger;
  clear.getComponent<Button>()->bind(click.source, click.op);
  clear.getComponent<Button>()->bind(m, "onClearData");

  // The promotion button; its client sits elsewhere, since it hides the button while it waits.
  GameObject& more = e.createObject("Promotion_Button", root.ref());
  more.addComponent<Image>();
  Button& moreButton = more.addComponent<Button>();
  e.createObject("Promotion").addComponent<S_MoreGames>().Promotion_Button = moreButton.self<Button>();

  // How to play, one line per control, opened from the menu.
  GameObject& help = ui::panel(e, root.ref(), "HelpPanel", false, {0.08f, 0.1f, 0.16f, 0.95f});
  help.addComponent<UiPlacement>().at(0.5f, 0.5f, 900, 640);
  help.addComponent<UiCanvas>().in(UiLayer::Panels, true);
  const char* lines[] = {
      "驾驶: 方向键 / WASD, 空格手刹; 手柄左摇杆, RT 油门, LT 刹车",
      "机器人: WASD 行走, 鼠标瞄准, 左键或 F 开火, 右键或 Q 导弹, E 跳",
      "手柄: 右摇杆瞄准, RB 开火, X 导弹, A 跳",
      "T / 手柄 B: 变形    L / 手柄 Y: 警灯    C / 手柄 Back: 操控方式",
      "Esc / 手柄 Start: 暂停    F11: 全屏    + / -: 音量    M: 静音    F12: 截图",
      "菜单: 鼠标或触摸点按; Tab / 手柄方向键选择, 回车 / 手柄 A 确认",
  };
  for (size_t i = 0; i < std::size(lines); ++i)
    ui::label(e, help.ref(), "Line" + std::to_string(i + 1), lines[i]);
  UiToggle& helpToggle = root.addComponent<UiToggle>();
  helpToggle.target = help.ref();
  clickButton(e, help.ref(), "Close", "关闭", click, helpToggle.self<Component>(), "Hide")
      .gameObject()
      .addComponent<UiStyle>()
      .icon = UiIcon::Close;
  clickButton(e, root.ref(), "Help", "帮助", click, helpToggle.self<Component>(), "Show")
      .gameObject()
      .addComponent<UiStyle>()
      .role = UiRole::Secondary;

  GameObject& dialog = ui::panel(e, root.ref(), "ExitDialouge", false, {0, 0, 0, 0.8f});
  dialog.addComponent<UiPlacement>().at(0.5f, 0.5f, 520, 240);
  dialog.addComponent<UiCanvas>().in(UiLayer::Panels, true);
  ui::label(e, dialog.ref(), "Text", "确定要退出游戏吗?");
  clickButton(e, dialog.ref(), "Yes", "退出", click, m, "Yes").gameObject().addComponent<UiStyle>().role =
      UiRole::Danger;
  clickButton(e, dialog.ref(), "No", "取消", click, m, "No").gameObject().addComponent<UiStyle>().role =
      UiRole::Secondary;
  // The moment a player is about to leave is the one left for an interstitial.
  dialog.addComponent<S_AdsOnEnable>().Select_Ad = S_AdsOnEnable::Interstitial_Ads::Show;
  menu.ExitDialouge = dialog.ref();

  // Erasing asks first and says what goes: one stray tap must not lose paid ad removal. No is the
  // safe answer, focused and taken by Escape or Back.
  GameObject& clearDialog = ui::panel(e, root.ref(), "ClearDataDialog", false, {0, 0, 0, 0.8f});
  clearDialog.addComponent<UiPlacement>().at(0.5f, 0.5f, 600, 280);
  clearDialog.addComponent<UiCanvas>().in(UiLayer::Panels, true);
  ui::label(e, clearDialog.ref(), "Title", "清除数据").addComponent<UiStyle>().role = UiRole::Title;
  ui::label(e, clearDialog.ref(), "Text",
            "将删除全部进度: 已解锁的关卡、皮肤和已购买的去广告。\n删除后无法恢复。")
      .addComponent<UiStyle>()
      .role = UiRole::Message;
  // Only this button erases; the dialog closes and the notice comes up after it.
  GameObject& yes = ui::button(e, clearDialog.ref(), "Yes", "清除");
  yes.addComponent<UiStyle>().role = UiRole::Danger;
  Button& erase = *yes.getComponent<Button>();
  erase.bind(click.source, click.op);
  erase.bind(yes.addComponent<S_AdsOnClick>().self<Component>(), "ClearPlayPref");
  erase.bind(m, "ClearDataDone");
  Button& keep = clickButton(e, clearDialog.ref(), "No", "取消", click, m, "ClearDataNo");
  keep.gameObject().addComponent<UiStyle>().role = UiRole::Secondary;
  keep.takesFocus = true;
  menu.ClearDataDialog = clearDialog.ref();
  GameObject& notice = ui::panel(e, root.ref(), "ClearDataNotice", false, {0.1f, 0.14f, 0.24f, 0.95f});
  notice.addComponent<UiPlacement>().at(0.5f, 1, 420, 64, 0, -120);
  notice.addComponent<UiCanvas>().in(UiLayer::Panels);
  ui::label(e, notice.ref(), "Text", "数据已清除").addComponent<UiStyle>().role = UiRole::Message;
  menu.ClearDataNotice = notice.ref();
}

}  // namespace pm::menu_scenes
