#include "scenes/common/ad_facade.h"

#include "ads/channel/ad_empty.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace pm {

namespace {
GameObject& button(Engine& e, ObjRef parent, const char* name, const char* caption) {
  GameObject& b = e.createObject(name, parent);
  b.addComponent<Image>();
  b.addComponent<Button>();
  e.createObject("Text", b.ref()).addComponent<Text>().setText(caption);
  return b;
}

GameObject& loadingPanel(Engine& e, ObjRef parent, const char* name) {
  GameObject& panel = e.createObject(name, parent, false);
  panel.addComponent<Image>().color = Color::black();
  GameObject& bar = e.createObject("Bar", panel.ref());
  bar.addComponent<Image>().setFillAmount(0);
  e.createObject("Text", panel.ref()).addComponent<Text>().setText("加载中...");
  return panel;
}
}  // namespace

GameObject& buildAdFacade(Engine& e) {
  registerChannelAds(e);
  GameObject& root = e.createObject("AdEmpty");
  GameObject& canvas = e.createObject("CustomCanvas", root.ref());
  canvas.setTag("CustomCanvas");
  GameObject& panel = e.createObject("Panel", canvas.ref());

  GameObject& reward = e.createObject("RewardDialog", panel.ref(), false);
  reward.addComponent<Image>();
  e.createObject("Text_Dialog", reward.ref()).addComponent<Text>();
  button(e, reward.ref(), "Button_Yes", "是");
  button(e, reward.ref(), "Button_No", "否");

  GameObject& loop = e.createObject("LoopDialog", panel.ref(), false);
  loop.addComponent<Image>();
  e.createObject("Text_Dialog", loop.ref()).addComponent<Text>().setText("观看广告获得奖励?");
  button(e, loop.ref(), "Button_Yes", "是");
  button(e, loop.ref(), "Button_No", "否");

  GameObject& loading1 = loadingPanel(e, canvas.ref(), "Loading1");
  GameObject& loading2 = loadingPanel(e, canvas.ref(), "Loading2");

  AdEmpty& facade = root.addComponent<AdEmpty>();
  facade.Loading1 = loading1.ref();
  facade.Loading2 = loading2.ref();
  return root;
}

}  // namespace pm
