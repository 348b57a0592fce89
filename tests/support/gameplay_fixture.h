// The mission scene on its own, headless, with a host that records: what the scene tests that
// read the city, its robot and its props start from.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/engine/engine.h"
#include "platform/host/host_link.h"
#include "platform/host/recording_host.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/registry.h"

namespace pm::test {

class GameplayFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    resetGameClassState();
    engine.extension<HostLink>().install(std::make_unique<RecordingHost>());
    registerGameContent(engine);
    registerGameplayScene(engine);
  }
  void TearDown() override { resetGameClassState(); }
  // Mission `level`'s scene and its first frame.
  void start(int level) {
    engine.settings().setInt("LevelNo", level);
    engine.loadSceneNow(0);
    engine.runFrame();
  }
  void seconds(double s) {
    for (long i = 0, n = std::lround(s * 60); i < n; ++i) engine.runFrame(Engine::kHeadlessFrame);
  }
  Engine engine;
};

}  // namespace pm::test
