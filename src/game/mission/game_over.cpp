/*
 * Requests the interstitial from OnEnable, not Start, so showing the panel again requests another.
 */
#include "game/mission/game_over.h"

#include "game/ads/channel/ad_empty.h"
#include "platform/engine/engine.h"

namespace pm {

PM_DEFINE_COMPONENT(GameOver, ::pm::Component, [](auto&) {})

void GameOver::OnEnable() {
  log("游戏结束");
  AdEmpty::Instance->ADShowChaPing();
}

}  // namespace pm
