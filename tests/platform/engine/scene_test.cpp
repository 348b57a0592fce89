/*
 * Drives a real Engine through scene loads, template spawns and the storing of settings. The
 * Scenes fixture registers two scenes and a template whose components write their steps to one
 * shared Journal, and the tests run frames by hand and compare the entries taken since the last
 * look. Each take() empties the journal, so a test takes the entries of one phase before starting
 * the next. The settings tests open several engines on one file instead, to see what reaches the
 * disk.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/recorder.h"

namespace pm::test {
namespace {

using ::testing::ElementsAre;

class Ticker : public Component {
  PM_COMPONENT(Ticker)
 public:
  explicit Ticker(Journal& j) : journal(j) {}
  void Start() override { StartCoroutine(tick()); }
  Routine tick() {
    // The counter lives in the routine itself, so a number that carries on after a load shows that
    // the same routine went on, not that a new one was started.
    for (int i = 0;; ++i) {
      co_await WaitSeconds{1};
      journal.add(gameObject().name() + std::to_string(i));
    }
  }
  Journal& journal;
};
PM_DEFINE_COMPONENT(Ticker, ::pm::Component, [](auto&) {})

class Scenes : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registration order gives the index used by loadSceneNow: First is 0, Second is 1, and a
    // scene a test adds later is 2.
    engine.registerScene("First", [&](Engine& e) {
      GameObject& keeper = e.createObject("Keeper");
      keeper.addComponent<Ticker>(journal);
      keeper.surviveLoads();
      // The same component as on Keeper but without surviveLoads, so the two differ only in what a
      // load does to them.
      e.createObject("Local").addComponent<Ticker>(journal);
      e.createObject("Watcher").addComponent<Recorder>(journal, "W").quietFrames = true;
    });
    engine.registerScene("Second", [&](Engine& e) {
      e.createObject("Fresh").addComponent<Recorder>(journal, "F").quietFrames = true;
    });
    engine.registerTemplate("Bullet", [&](Engine& e) -> GameObject& {
      GameObject& b = e.createObject("Bullet");
      // The child is attached to the root before the builder returns it, so the spawn has to place
      // and start the whole tree.
      e.createObject("Trail", b.ref()).addComponent<Recorder>(journal, "T").quietFrames = true;
      return b;
    });
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.runFrame();
  }
  Engine engine;
  Journal journal;
};

TEST_F(Scenes, LoadTakesEffectAtTheEndOfTheFrameAndSurvivorsKeepTheirRoutines) {
  engine.loadSceneNow(0);
  EXPECT_EQ(engine.activeSceneName(), "First");
  // One frame starts the routines and 60 more of 1/60 s complete the first one-second wait, so
  // each ticker has written its entry 0 and nothing else.
  frames(61);  // the tickers started in the first frame, 1/60 s in
  EXPECT_THAT(journal.take(), ElementsAre("W.Awake", "W.OnEnable", "W.Start", "Keeper0", "Local0"));

  engine.loadScene("Second");
  EXPECT_TRUE(engine.find("Local")) << "nothing changes before the end of the frame";
  frames(1);
  EXPECT_EQ(engine.activeSceneName(), "Second");
  EXPECT_FALSE(engine.find("Local"));
  EXPECT_TRUE(engine.find("Keeper"));
  EXPECT_THAT(journal.take(), ElementsAre("W.OnDisable", "W.OnDestroy", "F.Awake", "F.OnEnable"));
  // This brings the total to 122 frames. The second wait runs from about frame 61 to 121, so
  // Keeper writes entry 1 here, while the missing Local1 shows that Local's routine ended with its
  // object.
  frames(60);
  EXPECT_THAT(journal.take(), ElementsAre("F.Start", "Keeper1"))
      << "start steps come the frame after the load";
  EXPECT_EQ(engine.transcript().count("scene", "Second"), 1);
}

// One name, one scene and one template: a second registration is refused and the first stays.
TEST_F(Scenes, ASceneOrTemplateNameRegisteredTwiceIsRefused) {
  EXPECT_THAT([&] { engine.registerScene("Second", [](Engine&) {}); },
              ::testing::ThrowsMessage<std::invalid_argument>(
                  ::testing::HasSubstr("\"Second\" is already registered")));
  EXPECT_THAT(
      [&] {
        engine.registerTemplate("Bullet", [](Engine& e) -> GameObject& { return e.createObject("Other"); });
      },
      ::testing::ThrowsMessage<std::invalid_argument>(
          ::testing::HasSubstr("\"Bullet\" is already registered")));
  // The refused call must not leave a third entry, which would shift the indexes of later scenes.
  EXPECT_EQ(engine.sceneCount(), 2);
  engine.spawn(Template{"Bullet"}, {});
  EXPECT_TRUE(engine.find("Bullet/Trail")) << "the first template still builds";
  EXPECT_FALSE(engine.find("Other"));
}

TEST_F(Scenes, LoadingAnUnknownSceneIsASceneError) {
  EXPECT_THROW(engine.loadScene("Nowhere"), SceneError);
  // Only indexes 0 and 1 exist here.
  EXPECT_THROW(engine.loadScene(7), SceneError);
}

TEST_F(Scenes, SpawnBuildsTheCopyAtItsPlaceAndRunsItsStepsInsideTheCall) {
  engine.loadSceneNow(1);
  // Drops the entries of Second's own objects, so the next take holds the spawn's alone.
  journal.take();
  ObjRef b = engine.spawn(Template{"Bullet"}, {1, 2, 3}, Quat::euler(0, 90, 0));
  // No T.Start yet: only the first two steps run inside the call.
  EXPECT_THAT(journal.take(), ElementsAre("T.Awake", "T.OnEnable"));
  EXPECT_EQ(b->name(), "Bullet");
  // Read from the child, to show that the root's placement carries down to it.
  EXPECT_NEAR(b->child(0)->position().y, 2, 1e-5);
  EXPECT_NEAR(b->forward().x, 1, 1e-5);
  EXPECT_THROW(engine.spawn(Template{"Nope"}, {}), SceneError);
  EXPECT_THROW(engine.loadResource("Nope"), SceneError);
  EXPECT_EQ(engine.loadResource("Bullet").name, "Bullet");
}

TEST_F(Scenes, BuilderFailureIsReportedAndWhatWasBuiltStillStarts) {
  engine.registerScene("Broken", [&](Engine& e) {
    e.createObject("Made").addComponent<Recorder>(journal, "M").quietFrames = true;
    // Refers to no object, so its use on the next line fails inside the builder, after Made
    // already exists.
    ObjRef missing;
    missing->setActive(true);
  });
  engine.loadSceneNow(2);
  EXPECT_EQ(engine.errors().sceneErrorCount(), 1);
  EXPECT_THAT(journal.take(), ElementsAre("M.Awake", "M.OnEnable"));
}

class SettingsFile : public ::testing::Test {
 protected:
  // The test name in the path keeps the tests of this fixture from sharing a file.
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() /
      ("pm-engine-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
       ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::string file() const { return (dir / "settings.sqlite").string(); }
  void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(SettingsFile, ValuesSurviveANewEngineOnTheSameFile) {
  {
    Engine first(EngineConfig{.settingsFile = file()});
    first.settings().setInt("UnlockLevels", 4);
    first.settings().setInt("Color", 2);
    EXPECT_EQ(first.transcript().count("setting", "Color"), 1);
  }
  // The first engine is gone by now, so these values can only come from the file.
  Engine second(EngineConfig{.settingsFile = file()});
  EXPECT_EQ(second.settings().getInt("UnlockLevels"), 4);
  EXPECT_EQ(second.settings().getInt("Color"), 2);
  EXPECT_EQ(second.settings().getInt("LevelNo"), 0);
  second.settings().eraseAll();
  // Opened while the second engine is still alive, so the erase must already be in the file and
  // not wait for that engine to close.
  Engine third(EngineConfig{.settingsFile = file()});
  EXPECT_TRUE(third.settings().all().empty());
}

TEST_F(SettingsFile, DamagedFileIsSetAsideReportedAndTheGameStartsEmpty) {
  std::filesystem::create_directories(dir);
  // The temporary stream closes at the end of this statement, so the bytes are on disk before the
  // engine opens the file.
  std::ofstream(file()) << "this is not a database, just some bytes that came from somewhere";
  Engine engine(EngineConfig{.settingsFile = file()});
  EXPECT_EQ(engine.settings().getInt("UnlockLevels"), 0);
  ASSERT_FALSE(engine.errors().lines().empty());
  EXPECT_THAT(engine.errors().lines().front(), ::testing::HasSubstr("damaged"));
  engine.settings().setInt("UnlockLevels", 2);
  bool setAside = false;
  for (auto& entry : std::filesystem::directory_iterator(dir)) {
    // The name goes on after this prefix, so only the start is compared; rfind with position 0
    // matches nowhere else.
    if (entry.path().filename().string().rfind("settings.sqlite.damaged-", 0) == 0) setAside = true;
  }
  EXPECT_TRUE(setAside);
  // A second open proves that the replacement is a working file and not just values held in
  // memory.
  Engine again(EngineConfig{.settingsFile = file()});
  EXPECT_EQ(again.settings().getInt("UnlockLevels"), 2);
}

}  // namespace
}  // namespace pm::test
