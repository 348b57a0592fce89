/*
 * Exercises the level selection screen on top of the MenuRun fixture: which missions are unlocked
 * for a stored count, how unlocking one more moves the marker, and what a mission press stores and
 * starts. The tests put a value in the settings, open the screen, and compare the lock objects,
 * settings, log and host calls with a table of cases. The transcript and the host's record keep
 * growing within a test, so table tests note a count before the action and check the difference.
 */
#include "menu_fixture.h"

namespace pm::test {
namespace {

// Compared with the logged text, so it has to stay in step with the line the screen writes.
constexpr const char* kLockedNote = "观看广告解锁关卡被注释";

TEST_F(MenuRun, OpeningShowsExactlyTheUnlockedMissions) {
  struct Case {
    std::optional<int> stored;
    int unlocked;
    int storedAfter;
    bool unlockButtonShown;
  };
  // An absent count, 0 and -4 are all raised to 1, on screen and in the store. At the top only the
  // display is capped: 11 shows ten missions but stays stored as 11.
  for (Case c :
       {Case{std::nullopt, 1, 1, true}, Case{0, 1, 1, true}, Case{1, 1, 1, true}, Case{3, 3, 3, true},
        Case{9, 9, 9, true}, Case{10, 10, 10, false}, Case{11, 10, 11, false}, Case{-4, 1, 1, true}}) {
    SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
    // The settings carry over from case to case, and the absent case needs the key to be really
    // missing.
    engine.settings().eraseAll();
    if (c.stored) engine.settings().setInt("UnlockLevels", *c.stored);
    // The note can only be counted while the log is on. The first open() also boots the facade,
    // which switches the log off, and boot() turns it on again before the screen loads.
    engine.log().setEnabled(true);
    const int notesBefore = engine.transcript().count("log", kLockedNote);
    open("LevelSelections");
    EXPECT_EQ(unlockCount(), c.storedAfter);
    EXPECT_EQ(unlockedCount(), c.unlocked);
    for (int n = 1; n <= c.unlocked; ++n) EXPECT_FALSE(locked(n)) << "mission " << n;
    for (int n = 1; n <= 10; ++n) EXPECT_FALSE(marked(n)) << "mission " << n;
    EXPECT_EQ(levels().levelunlockButton->gameObject().activeSelf(), c.unlockButtonShown);
    // One note per opening, however many missions are locked, and none once all ten are open.
    EXPECT_EQ(engine.transcript().count("log", kLockedNote) - notesBefore, c.unlocked < 10 ? 1 : 0);
  }
  EXPECT_EQ(engine.errors().sceneErrorCount(), 0);
}

TEST_F(MenuRun, UnlockingTheNextMissionMarksTheOneAfter) {
  struct Case {
    int count;
    int countAfter;
    int newlyUnlocked;  // 0: none
    int marked;         // 0: none
  };
  // From 3 the count becomes 4, mission 4 opens and 5 gets the marker. From 9 mission 10 opens and
  // there is no eleventh to mark; from 10 nothing changes.
  for (Case c : {Case{3, 4, 4, 5}, Case{9, 10, 10, 0}, Case{10, 10, 0, 0}}) {
    SCOPED_TRACE(c.count);
    engine.settings().setInt("UnlockLevels", c.count);
    open("LevelSelections");
    levels().unLockNectLevel();
    EXPECT_EQ(unlockCount(), c.countAfter);
    EXPECT_EQ(unlockedCount(), std::min(c.countAfter, 10));
    if (c.newlyUnlocked) {
      EXPECT_FALSE(locked(c.newlyUnlocked));
    }
    // With marked at 0 no n matches, so the same line then demands that all ten markers are
    // hidden.
    for (int n = 1; n <= 10; ++n) EXPECT_EQ(marked(n), n == c.marked) << "marker of mission " << n;
    if (c.marked) {
      EXPECT_TRUE(locked(c.marked)) << "the marked mission stays locked";
    }
    EXPECT_EQ(levels().levelunlockButton->gameObject().activeSelf(), c.countAfter < 10)
        << "the unlock button goes once nothing is left to unlock";
  }
}

TEST_F(MenuRun, UnlockDisplayCanBeReappliedFromTheStoredCount) {
  open("LevelSelections");
  engine.settings().setInt("UnlockLevels", 4);
  levels().UnlockLevels();
  EXPECT_EQ(unlockedCount(), 4);
  // Opening the screen would raise this to 1 and store it; UnlockLevels() on its own leaves both
  // the display and the setting as they are.
  engine.settings().setInt("UnlockLevels", -2);
  levels().UnlockLevels();
  EXPECT_EQ(unlockedCount(), 4) << "a count below 1 changes nothing";
  EXPECT_EQ(unlockCount(), -2) << "and is not rewritten";
}

// Every press asks for a native ad; only an unlocked mission is stored and started.
TEST_F(MenuRun, MissionPresses) {
  struct Case {
    int unlocked;
    int pressed;
    bool starts;
  };
  // Mission 3 of 3 shows that the limit is inclusive, while 11 and 0 lie outside the ten missions
  // and are refused even with all of them unlocked.
  for (Case c :
       {Case{1, 7, false}, Case{3, 2, true}, Case{3, 3, true}, Case{10, 11, false}, Case{10, 0, false}}) {
    SCOPED_TRACE("press " + std::to_string(c.pressed) + " of " + std::to_string(c.unlocked));
    engine.settings().setInt("UnlockLevels", c.unlocked);
    // No case presses 9, so a refused press that still wrote LevelNo would be noticed.
    engine.settings().setInt("LevelNo", 9);
    open("LevelSelections");
    const int nativesBefore = host->count("ADShowNative");
    const int notesBefore = engine.transcript().count("log", "选择关卡按钮");
    levels().OnLevelSelect(c.pressed);
    EXPECT_EQ(host->count("ADShowNative") - nativesBefore, 1);
    EXPECT_EQ(engine.transcript().count("log", "选择关卡按钮") - notesBefore, 1);
    EXPECT_EQ(engine.settings().getInt("LevelNo"), c.starts ? c.pressed : 9);
    EXPECT_EQ(levels().Loading->activeSelf(), c.starts);
    Animation& bar = *levels().LoadingLine->getComponent<Animation>();
    EXPECT_EQ(bar.played().size(), c.starts ? 1u : 0u);
    // The load is due one second after the press, at frame 60: 57 frames are too early and six
    // more pass it. Everything read through levels() comes before this, since the GamePlay scene
    // has no LevelSelection to find.
    seconds(0.95);
    EXPECT_EQ(engine.activeSceneName(), "LevelSelections");
    seconds(0.1);
    EXPECT_EQ(engine.activeSceneName(), c.starts ? "GamePlay" : "LevelSelections");
  }
  EXPECT_EQ(engine.errors().sceneErrorCount(), 0);
}

TEST_F(MenuRun, MissionButtonsAskForTheNativeAdOnEveryChannel) {
  host->platformName = "OPPO";  // a channel whose native ads are otherwise off
  open("LevelSelections");
  // Goes through the button's binding instead of calling OnLevelSelect. With no stored count only
  // mission 1 is open, so the press on 5 asks for an ad but leaves LevelNo to the second press.
  ASSERT_TRUE(mission(5)->getComponent<Button>()->click());
  ASSERT_TRUE(mission(1)->getComponent<Button>()->click());
  EXPECT_EQ(host->count("ADShowNative"), 2);
  EXPECT_EQ(engine.settings().getInt("LevelNo"), 1);
}

TEST_F(MenuRun, ClickSoundPlaysOnTheMainCameraAndTheNoVideoDialogCloses) {
  open("LevelSelections");
  levels().sounds();
  AudioSource& camera = *engine.findWithTag("MainCamera")->getComponent<AudioSource>();
  EXPECT_THAT(camera.played(), ::testing::ElementsAre("click"));
  // Shown by hand, so only the closing by ok() is tested here.
  levels().NoVideoDialouges->setActive(true);
  levels().ok();
  EXPECT_FALSE(levels().NoVideoDialouges->activeSelf());
}

}  // namespace
}  // namespace pm::test
