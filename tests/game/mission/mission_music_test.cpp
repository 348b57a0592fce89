// The mission's music: its combat layer comes up while an enemy is after the player and goes
// again once none is, and kills and outcomes play their stings.
#include "game/mission/mission_music.h"

#include <gtest/gtest.h>

#include "game/mission/level_managers.h"
#include "kits/shooter/enemy_ai.h"
#include "kits/shooter/fps_player.h"
#include "platform/engine/engine.h"

namespace pm::test {
namespace {

// A scene with just what the music reacts to. The members are initialised in the order they are
// declared, so the engine must stay first and the root object must come before the component added
// to it.
struct Score {
  Engine engine;
  GameObject& root = engine.createObject("Music");
  MissionMusic& music = root.addComponent<MissionMusic>();
  GameObject& complete = engine.createObject("LevelCompleteDialouge", {}, false);
  GameObject& failed = engine.createObject("Levelfield", {}, false);
  GameObject& player = engine.createObject("RobotPlayer");
  GameObject& enemy = engine.createObject("Enemy");

  Score() {
    // The kill count is static, so a value left by another test would be taken over here. The
    // destructor sets it back to 0 for the same reason.
    LevelManagers::Count = 0;
    music.tune = root.addComponent<AudioSource>().self<AudioSource>();
    music.combat =
        engine.createObject("CombatMusic", root.ref()).addComponent<AudioSource>().self<AudioSource>();
    music.stings = engine.createObject("Stings", root.ref()).addComponent<AudioSource>().self<AudioSource>();
    music.killSting = AudioClip::create("KillSting", 0.8);
    music.winSting = AudioClip::create("WinSting", 2.2);
    music.loseSting = AudioClip::create("LoseSting", 2.5);
    // The music learns of an outcome by its panel becoming active, which is how the tests below
    // trigger it.
    music.completePanel = complete.ref();
    music.failedPanel = failed.ref();
    player.addComponent<FPSPlayer>();
    player.setActive(false);        // no robot out: nothing for the enemy to chase
    enemy.setPosition({0, 0, 40});  // within its chase range, out of its shooting range
    enemy.addComponent<EnemyAI>();
  }
  ~Score() { LevelManagers::Count = 0; }
  // Runs whole frames of a fixed 1/60 s, with the product rounded so that 0.5 s is exactly 30
  // frames.
  void seconds(double s) {
    for (long i = std::lround(s * 60); i > 0; --i) engine.runFrame(1.0 / 60);
  }
  // The clip names played so far, in order. The list only grows, so a sting played twice would
  // show up as a second entry.
  std::vector<std::string> stings() const { return music.stings->played(); }
};

TEST(MissionMusicTest, TheCombatLayerFadesInWhileAnEnemyIsAfterThePlayerAndOutAfter) {
  Score s;
  s.seconds(1);
  ASSERT_TRUE(s.music.tune->isPlaying());
  EXPECT_EQ(s.music.tune->clip->name, "MissionMusic1");
  EXPECT_EQ(s.music.combat->clip->name, "MissionMusic1Combat");
  // Both sources have to start at the same moment. The layer runs silently from the beginning, and
  // raising its volume later then joins the tune at the right place.
  EXPECT_EQ(s.music.combat->current().startedAt, s.music.tune->current().startedAt) << "in step";
  EXPECT_EQ(s.music.combat->volume, 0) << "calm";

  // With the player active the waiting enemy has someone to chase. After one second the layer is
  // partly up, and after 2.5 seconds in total it must have reached full volume.
  s.player.setActive(true);
  s.seconds(1);
  EXPECT_TRUE(s.music.engaged());
  EXPECT_GT(s.music.combat->volume, 0.3) << "coming up";
  EXPECT_LT(s.music.combat->volume, 0.7) << "over a couple of seconds, not at once";
  s.seconds(1.5);
  EXPECT_EQ(s.music.combat->volume, 1);
  EXPECT_NEAR(s.music.tune->volume, s.music.combatDip, 1e-6) << "the tune stays under it";

  s.engine.setTimeScale(0);  // the music's fades run on the real clock
  // Without its enemy the chase is over. Game time stands still during these 2.5 seconds, so fades
  // tied to it would leave both volumes where they were.
  s.enemy.setActive(false);
  s.seconds(2.5);
  EXPECT_FALSE(s.music.engaged());
  EXPECT_EQ(s.music.combat->volume, 0);
  EXPECT_EQ(s.music.tune->volume, 1);
}

TEST(MissionMusicTest, AKillAndEachOutcomePlayTheirStingOnce) {
  Score s;
  s.seconds(0.5);
  // Raising the count stands for a kill; no enemy has to die for it.
  LevelManagers::Count = 1;
  s.seconds(0.5);
  EXPECT_EQ(s.stings(), std::vector<std::string>{"KillSting"});
  s.complete.setActive(true);
  // The panel stays up for 90 frames and the list still gains a single "WinSting": the sting
  // answers the panel's appearance, not each frame it is shown.
  s.seconds(1.5);
  EXPECT_EQ(s.stings(), (std::vector<std::string>{"KillSting", "WinSting"}));
  EXPECT_LT(s.music.tune->volume, 0.5) << "the tune falls away under the panel";
  s.complete.setActive(false);
  s.failed.setActive(true);
  s.seconds(0.5);
  EXPECT_EQ(s.stings(), (std::vector<std::string>{"KillSting", "WinSting", "LoseSting"}));
}

}  // namespace
}  // namespace pm::test
