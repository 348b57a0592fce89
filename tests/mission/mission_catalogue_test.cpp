// The catalogue's rows are the rule: the controller, the projectiles' kill count and the way on to
// the next mission read them rather than the mission number.
#include "avatar/kill_count.h"
#include "mission_fixture.h"

namespace pm::test {
namespace {

// Gives both ways of counting a kill one call, so the tests can show how each treats the mission's
// row. The fixture supplies the engine and the helpers that start a mission and let time pass.
class MissionRows : public MissionRun {
 protected:
  // One kill, by the run-over and kit route (the controller) or by a projectile (the label).
  void kill(LevelManagers& lm, bool byProjectile) {
    // Count is static and the caller raises it: RobotKillCount is handed the new total, not a
    // single kill.
    if (!byProjectile) return lm.RobotKillCount(++LevelManagers::Count);
    ObjRef zone = engine.createObject("HitZone").ref();
    ObjRef shot = engine.createObject("Bullet").ref();
    // The label is found from the mission number, which starts at 1 while CountTexts starts at 0:
    // mission 3 uses entry 2.
    countProjectileKill(engine, lm.CountTexts[static_cast<size_t>(lm.uservalue - 1)]->object(), zone, shot,
                        0);
  }
};

TEST_F(MissionRows, ATargetChangedInTheRowIsTheOneThatCompletes) {
  for (bool byProjectile : {false, true}) {
    SCOPED_TRACE(byProjectile ? "projectile kills" : "controller kills");
    // The row is changed before play, since the label shows the target from the start.
    missions(engine).row(3).killTarget = 4;
    LevelManagers& lm = play(3);
    EXPECT_EQ(text("Level-3Text"), "0/4");
    frames(1);
    lm.onObjOK();
    for (int k = 0; k < 3; ++k) kill(lm, byProjectile);
    EXPECT_EQ(text("Level-3Text"), "3/4");
    // Longer than the 2.1 seconds the dialogue is given after the fourth kill, so a completion
    // wrongly set off by the third would show by now.
    seconds(2.5);
    EXPECT_FALSE(active("LevelCompleteDialouge")) << "the third kill no longer completes mission 3";
    EXPECT_EQ(engine.settings().getInt("UnlockLevels"), 0);
    kill(lm, byProjectile);
    EXPECT_EQ(text("Level-3Text"), "4/4");
    seconds(2.1);
    EXPECT_TRUE(active("LevelCompleteDialouge"));
    EXPECT_EQ(engine.settings().getInt("UnlockLevels"), 4);
    // The second pass expects nothing unlocked, so the 4 stored by this one must go.
    engine.settings().eraseAll();
  }
  EXPECT_EQ(engine.errors().sceneErrorCount(), 0);
}

TEST_F(MissionRows, AMissionAddedAsARowIsPlayedAndLeadsBackToTheFirst) {
  MissionRow extra = row(2);
  extra.killTarget = 1;
  extra.objective = "本次任务: 你需要击退1个敌人.";
  extra.revive = {0, 40};
  // Ten rows are there already, so the new one becomes 11, the number that add returns and play
  // takes.
  ASSERT_EQ(missions(engine).add(extra), 11);

  LevelManagers& lm = play(11);
  EXPECT_TRUE(lm.Levels[10]->activeSelf());
  EXPECT_EQ(text("Level-11Text"), "0/1");
  seconds(2);
  EXPECT_EQ(lm.msgtext->text(), extra.objective);
  lm.onObjOK();
  seconds(2.5);
  EXPECT_TRUE(active("L11_Enemy"));
  lm.RewardedVideoDialogueShow("Time");
  lm.AfterTimerWatchVideo();
  frames(1);
  EXPECT_EQ(countdown().label(), "0:40") << "the row's revive time";
  kill(lm, true);
  seconds(2.1);
  EXPECT_TRUE(active("LevelCompleteDialouge"));
  EXPECT_EQ(engine.settings().getInt("UnlockLevels"), 12);

  // Next walks through every row and wraps after the last.
  for (auto [stored, next] : {std::pair{10, 11}, std::pair{11, 1}}) {
    // Next goes by the stored LevelNo and writes the following one back: 10 gives 11, and 11, now
    // the last, gives 1.
    engine.settings().setInt("LevelNo", stored);
    LevelManagers::ls->Next();
    EXPECT_EQ(engine.settings().getInt("LevelNo"), next) << "after " << stored;
    engine.loadSceneNow(1);
  }
  EXPECT_EQ(engine.errors().sceneErrorCount(), 0);
}

TEST_F(MissionRows, MissionOneCountsNoKillsWhateverItsTarget) {
  missions(engine).row(1).killTarget = 1;  // the station is its goal: a target alone changes nothing
  LevelManagers& lm = play(1);
  frames(1);
  lm.onObjOK();
  kill(lm, false);
  kill(lm, true);
  EXPECT_EQ(text("Level-1Text"), "1/0") << "the controller writes the label, the projectile counts nothing";
  seconds(3);
  EXPECT_FALSE(active("LevelCompleteDialouge"));
}

TEST_F(MissionRows, TheFightsHardenFromMissionTwoToTen) {
  const MissionCatalogue& rows = missions(engine);
  const MissionRow &first = rows.row(2), &last = rows.row(10);
  // The ends must differ strictly, while the loop below lets neighbours be equal, so a setting may
  // stay level for some missions but not for all.
  EXPECT_GT(first.grace, last.grace);
  EXPECT_GT(first.windUp, last.windUp);
  EXPECT_LT(first.maxShooters, last.maxShooters);
  EXPECT_GT(first.cooldown, last.cooldown);
  EXPECT_LT(first.shotDamage, last.shotDamage);
  auto seconds = [](const MissionRow& r) { return r.timeLimit.minutes * 60 + r.timeLimit.seconds; };
  for (int n = 3; n <= 10; ++n) {
    SCOPED_TRACE(n);
    const MissionRow &row = rows.row(n), &before = rows.row(n - 1);
    EXPECT_LE(row.grace, before.grace);
    EXPECT_LE(row.windUp, before.windUp);
    EXPECT_GE(row.maxShooters, before.maxShooters);
    EXPECT_LE(row.cooldown, before.cooldown);
    EXPECT_GE(row.shotDamage, before.shotDamage);
    // More robots to find, never less time; but less time per robot as the missions go on.
    EXPECT_GE(seconds(row), seconds(before));
    EXPECT_LT(seconds(row) / row.killTarget, seconds(before) / before.killTarget);
  }
  auto heavy = [](const MissionRow& r) {
    return std::count_if(r.enemies.begin(), r.enemies.end(),
                         [](const EnemySpot& s) { return s.kind == EnemyKind::Heavy; });
  };
  EXPECT_EQ(heavy(first), 0);
  EXPECT_GT(heavy(last), 0);
  // A spot waiting for as many kills as the target would only come once the mission is won.
  for (const EnemySpot& s : last.enemies) EXPECT_LT(s.afterKills, last.killTarget) << "every wave can come";
}

}  // namespace
}  // namespace pm::test
