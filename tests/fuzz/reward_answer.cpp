// Any text the host may answer to a rewarded advertisement, with a reward pending.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "game/ads/channel/ad_empty.h"
#include "platform/host/host_link.h"
#include "platform/host/recording_host.h"
#include "scenes/common/ad_facade.h"
#include "scenes/registry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string answer(reinterpret_cast<const char*>(data), size);
  pm::resetGameClassState();
  {
    pm::Engine engine;
    engine.extension<pm::HostLink>().install(std::make_unique<pm::RecordingHost>());
    pm::registerGameContent(engine);
    engine.registerScene("Menu", [](pm::Engine& e) { pm::buildAdFacade(e); });
    engine.loadSceneNow(0);
    int rewards = 0;
    // Once straight, once as the host delivers it, each with a reward pending.
    pm::AdEmpty::Instance->ShowRewardPanel("Watch?", [&rewards] { ++rewards; });
    pm::AdEmpty::Instance->ReceiveRewardFromAndroid(answer);
    pm::AdEmpty::Instance->ShowRewardPanel("Watch?", [&rewards] { ++rewards; });
    engine.hostMessages().post({"AdEmpty", "ReceiveRewardFromAndroid", answer});
    for (int i = 0; i < 3; ++i) engine.runFrame();
    if (rewards > 2) __builtin_trap();  // one answer pays at most once
  }
  pm::resetGameClassState();
  return 0;
}
