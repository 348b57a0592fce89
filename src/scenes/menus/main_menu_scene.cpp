// "MainMenu": the first scene of the program. Besides the menu it brings what lives for the whole
// run: the channel ad facade (with its dialogs and loading panels) and the mediation settings.
#include "ads/channel/plat.h"
#include "ads/mediation/s_ads_setting.h"
#include "ads/mediation/s_ads_triggers.h"
#include "menus/main_menus.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/image.h"
#include "promo/s_more_games.h"
#include "scenes/common/ad_facade.h"
#include "scenes/common/ui_parts.h"
#include "scenes/menus/menu_parts.h"

namespace pm::menu_scenes {

void buildMainMenu(Engine& e, const Assets& a) {
  Ref<AdEmpty> facade = sceneFacade(e, buildAdFacade(e));
  // The banner goes to the bottom, clear of the title and of the screens' back buttons.
  e.createObject("S_AdsSetting").addComponent<S_AdsSetting>().Banner_Position = Banner_Pos::Bottom;
  const Click click{mainCamera(e, a).getComponent<AudioSource>(), "Play"};

  GameObject& root = e.createObject("MainMenus");
  MainMenus& menu = root.addComponent<MainMenus>();
  Ref<Component> m = menu.self<Component>();
  ui::label(e, root.ref(), "Title", "Patrol Mech");
  clickButton(e, root.ref(), "Play", "开始游戏", click, m, "onPlay");
  clickButton(e, root.ref(), "Exit", "退出游戏", click, m, "onExit");
  clickButton(e, root.ref(), "RateUs", "评价我们", click, m, "onRateus");
  clickButton(e, root.ref(), "MoreApps", "更多应用", click, m, "onMoreApp");
  clickButton(e, root.ref(), "PrivacyPolicy", "隐私政策", click, facade, "YinSiZhengCe");
  // Only the OPPO build offers the host's "more exciting" page.
  clickButton(e, root.ref(), "MoreExciting", "更多精彩", click, facade, "ADShowMoreExciting")
      .gameObject()
      .addComponent<plat>();
  GameObject& clear = ui::button(e, root.ref(), "ClearData", "清除数据");
  clear.getComponent<Button>()->bind(click.source, click.op);
  clear.getComponent<Button>()->bind(clear.addComponent<S_AdsOnClick>().self<Component>(), "ClearPlayPref");

  // The promotion button; its client sits elsewhere, since it hides the button while it waits.
  GameObject& more = e.createObject("Promotion_Button", root.ref());
  more.addComponent<Image>();
  Button& moreButton = more.addComponent<Button>();
  e.createObject("Promotion").addComponent<S_MoreGames>().Promotion_Button = moreButton.self<Button>();

  GameObject& dialog = ui::panel(e, root.ref(), "ExitDialouge", false, {0, 0, 0, 0.8f});
  ui::label(e, dialog.ref(), "Text", "确定要退出游戏吗?");
  clickButton(e, dialog.ref(), "Yes", "退出", click, m, "Yes");
  clickButton(e, dialog.ref(), "No", "取消", click, m, "No");
  // The moment a player is about to leave is the one left for an interstitial.
  dialog.addComponent<S_AdsOnEnable>().Select_Ad = S_AdsOnEnable::Interstitial_Ads::Show;
  menu.ExitDialouge = dialog.ref();
}

}  // namespace pm::menu_scenes
