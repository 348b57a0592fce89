// "MainMenu": the first scene of the program. Besides the menu it brings what lives for the whole
// run: the channel ad facade (with its dialogs and loading panels) and the mediation settings.
#include <iterator>
#include <string>

#include "game/ads/channel/plat.h"
#include "game/ads/mediation/s_ads_setting.h"
#include "game/ads/mediation/s_ads_triggers.h"
#include "game/menus/main_menus.h"
#include "game/promo/s_more_games.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_glyph.h"
#include "platform/ui/ui_placement.h"
#include "platform/ui/ui_style.h"
#include "platform/ui/ui_toggle.h"
#include "scenes/common/ad_facade.h"
#include "scenes/common/settings_screen.h"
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

  // How to play: the missions' goal, the transformation and what it costs, the touch controls with
  // drawings of their buttons, then keyboard and controller.
  GameObject& help = ui::panel(e, root.ref(), "HelpPanel", false, {0.08f, 0.1f, 0.16f, 0.95f});
  help.addComponent<UiPlacement>().at(0.5f, 0.5f, 900, 660);
  help.addComponent<UiCanvas>().in(UiLayer::Panels, true);
  ui::label(e, help.ref(), "Title", "怎么玩").addComponent<UiStyle>().role = UiRole::Title;
  const char* lines[] = {
      "目标: 倒计时结束前完成任务。第 1 关开车到警察局, 之后第 N 关击毁 N 个敌方机器人",
      "变形: 点 变形 在警车和机器人之间切换, 每次变形要看一段广告; 失败时也可看视频复活",
      "警车: 按住 油门 前进, 刹车 减速和倒车; 左 / 右、倾斜手机或方向盘转向 (点 操控 切换)",
      "机器人: 左半屏按住拖动行走, 右半屏拖动转身瞄准; 开火 连射, 导弹 威力大但要装填, 跳",
      "键盘: 方向键 / WASD, 空格手刹, T 变形, F 开火, Q 导弹, E 跳, L 警灯, C 操控, Esc 暂停",
      "手柄: 左摇杆移动, 右摇杆瞄准, RT / LT 油门刹车, RB 开火, X 导弹, A 跳, B 变形, Start 暂停",
  };
  for (size_t i = 0; i < std::size(lines); ++i)
    ui::label(e, help.ref(), "Line" + std::to_string(i + 1), lines[i]);
  struct Glyph {
    const char* name;
    UiIcon icon;
    const char* caption;
  };
  const Glyph glyphs[] = {{"FormSwitch", UiIcon::FormSwitch, "变形"},   {"Lights", UiIcon::Lights, "警灯"},
                          {"LeftRight", UiIcon::LeftRight, "左右转向"}, {"Tilt", UiIcon::Tilt, "倾斜转向"},
                          {"Wheel", UiIcon::Wheel, "方向盘"},           {"Gun", UiIcon::Gun, "开火"},
                          {"Missile", UiIcon::Missile, "导弹"},         {"Pause", UiIcon::Pause, "暂停"}};
  for (size_t i = 0; i < std::size(glyphs); ++i) {
    UiGlyph& g = e.createObject(glyphs[i].name, help.ref()).addComponent<UiGlyph>();
    g.icon = glyphs[i].icon;
    g.caption = glyphs[i].caption;
    g.x = (static_cast<float>(i) - 3.5f) * 100;
    g.y = 120;
  }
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
  SettingsPanel& settings = ui::settingsScreen(e, root, root.ref(), click.source, click.op.c_str());
  clickButton(e, root.ref(), "Settings", "设置", click, settings.self<Component>(), "Open")
      .gameObject()
      .addComponent<UiStyle>()
      .role = UiRole::Secondary;

  // A toast along the bottom, over the menu but not in the way of its buttons' taps.
  GameObject& unavailable = e.createObject("Notice", root.ref(), false);
  unavailable.addComponent<UiPlacement>().at(0.5f, 1, 420, 48, 0, -40);
  unavailable.addComponent<UiCanvas>().in(UiLayer::Panels);
  GameObject& noticeBack = e.createObject("Back", unavailable.ref());
  noticeBack.addComponent<Image>().color = {0.05f, 0.07f, 0.12f, 0.85f};
  noticeBack.addComponent<UiPlacement>().at(0.5f, 0.5f, 0, 0);
  ui::label(e, unavailable.ref(), "Text", "此设备上不可用").addComponent<UiPlacement>().at(0.5f, 0.5f, 0, 0);
  menu.Notice = unavailable.ref();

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
