#include "game/ads/channel/plat.h"

#include "game/ads/channel/ad_empty.h"
#include "game/ads/channel/channels.h"
#include "platform/engine/engine.h"

namespace pm {

PM_DEFINE_COMPONENT(plat, ::pm::Component, [](auto&) {})

void plat::Start() {
  self_ = object();
  // Without a facade yet, the channel is the class-wide one (VIVO until a facade reads the host's).
  platformName current = AdEmpty::Instance ? AdEmpty::Instance->CurrentPlatform() : AdEmpty::platform;
  if (channel(current).showsOwnObjects) return;
  self_->setActive(false);
  log("成功设置");
}

}  // namespace pm
