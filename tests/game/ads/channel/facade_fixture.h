// A run with the channel ad facade: a recording host, a menu scene carrying the facade's tree
// and a second scene without it.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/ads/channel/ad_empty.h"
#include "platform/host/host_link.h"
#include "platform/host/recording_host.h"
#include "platform/ui/button.h"
#include "scenes/common/ad_facade.h"
#include "scenes/registry.h"

namespace pm::test {

// One run of the game: a fresh engine whose host reports `channel` (nothing: the field cannot be
// read). The class-wide facade state is reset as a new launch of the app would have it.
class FacadeWorld {
 public:
  FacadeWorld() {
    resetGameClassState();
    host = &engine.extension<HostLink>().install(std::make_unique<RecordingHost>());
    registerGameContent(engine);
    engine.registerScene("Menu", [](Engine& e) {
      buildAdFacade(e);
      e.createObject("MenuThing");
    });
    engine.registerScene("Game", [](Engine& e) { e.createObject("GameThing"); });
  }
  ~FacadeWorld() { resetGameClassState(); }

  AdEmpty& start(std::optional<std::string> channel = "VIVO") {
    host->platformName = std::move(channel);
    engine.loadSceneNow(0);
    return *AdEmpty::Instance;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.runFrame();
  }
  std::vector<std::string> methods() const {
    std::vector<std::string> out;
    for (auto& c : host->calls) out.push_back(c.method);
    return out;
  }
  bool logged(const std::string& line) const { return engine.log().contains(line); }
  // Clicks a button below the facade's object.
  void press(const std::string& path) {
    ObjRef b = AdEmpty::Instance->gameObject().find(path);
    ASSERT_TRUE(b) << path;
    ASSERT_TRUE(b->getComponent<Button>()->click()) << path;
  }

  Engine engine;
  RecordingHost* host = nullptr;
};

class FacadeRun : public ::testing::Test, public FacadeWorld {};

}  // namespace pm::test
