/*
 * Polls the image on its own object each frame and, once the bar is empty, lets time run, closes
 * both video dialogs and hands the failure to the mission controller.
 */
#include "game/mission/anim_func.h"

#include "game/mission/level_managers.h"
#include "platform/anim/animator.h"
#include "platform/engine/engine.h"
#include "platform/ui/image.h"

namespace pm {

PM_DEFINE_COMPONENT(AnimFunc, ::pm::Component, [](auto& c) { c.op("DialoguesOff", &AnimFunc::DialoguesOff); })

void AnimFunc::Start() {
  lm = engine().findObjectOfType<LevelManagers>();
}

void AnimFunc::Update() {
  Ref<Image> bar = getComponent<Image>();
  if (!bar) throw SceneError("AnimFunc needs an image on its object");
  if (bar->fillAmount() == 0) DialoguesOff();
}

void AnimFunc::DialoguesOff() {
  engine().setTimeScale(1);
  lm = engine().findObjectOfType<LevelManagers>();
  NoVideoAvailableDialogue->setActive(false);
  RewardedVideoDialogue->setActive(false);
  lm->LevelField();
  if (Ref<Animator> a = getComponent<Animator>()) a->setEnabled(false);
  // Switching itself off stops Update, which would otherwise report the failure again on the next
  // frame.
  setEnabled(false);
}

}  // namespace pm
