#include "scenes/common/ad_facade.h"

#include "platform/engine/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_placement.h"
#include "platform/ui/ui_style.h"
#include "scenes/common/loading_bar.h"
#include "scenes/common/ui_parts.h"

namespace pm {

namespace {
GameObject& loadingPanel(Engine& e, ObjRef parent, const char* name) {
  // Over the whole screen it is shown over, taking every click until the load; the bar spans the
  // gate: 1 s before the load, 1 s after.
  return loadingScreen(e, parent, name, "Bar", 2, UiLayer::Facade);
}
}  // namespace

GameObject& buildAdFacade(Engine& e) {
  GameObject& root = e.createObject("AdEmpty");
  GameObject& canvas = e.createObject("CustomCanvas", root.ref());
  canvas.setTag("CustomCanvas");
  // Over every screen it is carried to, whichever was built first.
  canvas.addComponent<UiCanvas>().layer = UiLayer::Facade;
  GameObject& panel = e.createObject("Panel", canvas.ref());

  // Both dialogues sit in the middle of the screen, over whatever screen asked.
  const Color dialogue{0.1f, 0.14f, 0.24f, 0.95f};
  GameObject& reward = e.createObject("RewardDialog", panel.ref(), false);
  reward.addComponent<Image>().color = dialogue;
  reward.addComponent<UiPlacement>().at(0.5f, 0.5f, 560, 280);
  reward.addComponent<UiCanvas>().in(UiLayer::Facade, true);
  // The question gets no wording here, unlike the one in LoopDialog, whose text is fixed.
  GameObject& question = e.createObject("Text_Dialog", reward.ref());
  question.addComponent<Text>();
  question.addComponent<UiStyle>().role = UiRole::Message;
  ui::button(e, reward.ref(), "Button_Yes", "是").addComponent<UiStyle>().icon = UiIcon::Play;
  ui::button(e, reward.ref(), "Button_No", "否").addComponent<UiStyle>().role = UiRole::Secondary;

  GameObject& loop = e.createObject("LoopDialog", panel.ref(), false);
  loop.addComponent<Image>().color = dialogue;
  loop.addComponent<UiPlacement>().at(0.5f, 0.5f, 560, 280);
  loop.addComponent<UiCanvas>().in(UiLayer::Facade, true);
  ui::label(e, loop.ref(), "Text_Dialog", "观看广告获得奖励?").addComponent<UiStyle>().role = UiRole::Message;
  ui::button(e, loop.ref(), "Button_Yes", "是").addComponent<UiStyle>().icon = UiIcon::Play;
  ui::button(e, loop.ref(), "Button_No", "否").addComponent<UiStyle>().role = UiRole::Secondary;

  GameObject& loading1 = loadingPanel(e, canvas.ref(), "Loading1");
  GameObject& loading2 = loadingPanel(e, canvas.ref(), "Loading2");

  AdEmpty& facade = root.addComponent<AdEmpty>();
  // These are set after addComponent returns, so code that runs while the component is being added
  // can't rely on them yet.
  facade.Loading1 = loading1.ref();
  facade.Loading2 = loading2.ref();
  return root;
}

Ref<AdEmpty> sceneFacade(Engine& engine, const GameObject& built) {
  const Ref<AdEmpty>& live = AdEmpty::Instance;
  // Instance is static and so shared by all engines in the process: a facade of another engine
  // must not be handed out. The last test leaves the case where the live facade sits on `built`
  // itself to the lookup below.
  if (live.engine() == &engine && live && &live->gameObject() != &built) return live;
  return built.getComponent<AdEmpty>();
}

}  // namespace pm
