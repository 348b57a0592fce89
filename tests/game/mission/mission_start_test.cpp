/*
 * Follows a mission from loading to the moment the player drives. Loading freezes game time and
 * types the objective in real time; pressing OK releases game time and starts a sequence of
 * objects switched on and off. The tests walk through both stages frame by frame, then try a
 * stored number outside the catalogue and a scene with too few labels, where the set-up must leave
 * the mission untouched.
 */
#include "mission_fixture.h"
#include "platform/ui/utf16.h"

namespace pm::test {
namespace {

TEST_F(MissionRun, EveryMissionIsSetUpFromTheStoredNumber) {
  // Lengths in UTF-16 units, the steps in which the text is typed. Mission 10 has 17 because of
  // its two-digit number, and missions 5 and 9 have 15 because they lack a space.
  const size_t lengths[] = {15, 16, 16, 16, 15, 16, 16, 16, 15, 17};
  for (int n = 1; n <= 10; ++n) {
    SCOPED_TRACE("mission " + std::to_string(n));
    LevelManagers& lm = play(n);
    EXPECT_EQ(lm.uservalue, n);
    EXPECT_EQ(LevelManagers::ls.get(), &lm);
    std::string label = "Level-" + std::to_string(n) + "Text";
    EXPECT_TRUE(active(label.c_str()));
    // Mission 1 has a target of 0; the others ask for as many kills as their number.
    EXPECT_EQ(text(label), n == 1 ? "0/0" : "0/" + std::to_string(n));
    EXPECT_EQ(lm.Car->position(), lm.Level_Start_Point[static_cast<size_t>(n - 1)]->position());
    EXPECT_NEAR(dot(lm.Car->forward(), lm.Level_Start_Point[static_cast<size_t>(n - 1)]->forward()), 1, 1e-5);
    EXPECT_EQ(lm.Carcam->getComponent<VehicleCamera>()->target, lm.Car);
    EXPECT_TRUE(lm.Levels[static_cast<size_t>(n - 1)]->activeSelf());
    EXPECT_EQ(engine.timeScale(), 0) << "frozen after the group's countdown set it to 1";
    EXPECT_TRUE(lm.Objective->activeSelf());
    EXPECT_EQ(lm.msgtext->text(), "");

    std::u16string objective = toUtf16(row(n).objective);
    ASSERT_EQ(objective.size(), lengths[n - 1]);
    // Six frames make 0.1 s. For 15 units, 89 frames leave the last one out and the 90th completes
    // the text.
    frames(static_cast<int>(objective.size()) * 6 - 1);
    EXPECT_EQ(toUtf16(lm.msgtext->text()).size(), objective.size() - 1) << "one unit per 0.1 s of real time";
    frames(1);
    EXPECT_EQ(lm.msgtext->text(), row(n).objective);
    EXPECT_EQ(lm.txt_sound->played().size(), objective.size()) << "one click per character";
    EXPECT_EQ(engine.time(), 0) << "no game time passed while typing";
  }
}

TEST_F(MissionRun, ObjectivesKeepTheirMissingSpaces) {
  // The exact texts are pinned: 5 and 9 have no space after the colon, while 10 has one.
  EXPECT_EQ(row(5).objective, "本次任务:你需要击退5个敌人.");
  EXPECT_EQ(row(9).objective, "本次任务:你需要击退9个敌人.");
  EXPECT_EQ(row(10).objective, "本次任务: 你需要击退10个敌人.");
}

TEST_F(MissionRun, StartSequenceOfMissionFourAfterOk) {
  LevelManagers& lm = play(4);
  frames(600);  // the player reads for ten seconds: no game time passes
  EXPECT_FALSE(active("walkRobot"));
  EXPECT_EQ(countdown().label(), "5:00");
  lm.onObjOK();
  EXPECT_EQ(engine.timeScale(), 1);
  EXPECT_TRUE(active("fadee"));
  EXPECT_TRUE(active("Vehicle"));
  EXPECT_FALSE(active("TypeSound"));
  EXPECT_FALSE(active("Objective"));
  struct Step {
    double at;
    bool walkRobot, enemies, fadee, carFps;
  };
  // Sampled half a second after each moment of the sequence.
  std::vector<Step> steps = {{0.5, false, false, true, false},
                             {1.5, true, false, true, false},
                             {2.5, true, true, false, false},
                             {3.5, false, true, false, false},
                             {5.5, false, true, false, true}};
  double now = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.at);
    // Advances only by the difference to the last sample, for example 2 s between 3.5 and 5.5,
    // because the sequence keeps running through the loop.
    seconds(s.at - now);
    now = s.at;
    EXPECT_EQ(active("walkRobot"), s.walkRobot);
    EXPECT_EQ(active("L4_Enemy"), s.enemies);
    EXPECT_EQ(active("fadee"), s.fadee);
    EXPECT_EQ(active("CarFPS"), s.carFps);
  }
  EXPECT_FALSE(active("L5_Enemy"));
}

TEST_F(MissionRun, MissionOneNeverShowsTheWalkingRobot) {
  LevelManagers& lm = play(1);
  lm.onObjOK();
  // Six seconds outlast the whole sequence. Looking at each frame also catches a robot that is
  // shown only briefly.
  for (int i = 0; i < 6 * 60; ++i) {
    engine.runFrame();
    ASSERT_FALSE(active("walkRobot"));
  }
  EXPECT_TRUE(active("CarFPS"));
}

TEST_F(MissionRun, OkBeforeTheTextIsCompleteSilencesTheClicks) {
  LevelManagers& lm = play(2);
  frames(30);  // five characters
  lm.onObjOK();
  // The other 11 of the 16 units need 66 frames, so typing is surely finished. The clicks stay at
  // the five made before OK.
  frames(200);
  EXPECT_EQ(lm.msgtext->text(), row(2).objective) << "the hidden label still receives the rest";
  EXPECT_EQ(lm.txt_sound->played().size(), 5u);
}

TEST_F(MissionRun, NumbersOutsideOneToTenSetUpNothing) {
  // Below, just above and negative. Time keeps running, since the freeze belongs to the set-up
  // that is skipped.
  for (int stored : {0, 11, -3}) {
    SCOPED_TRACE(stored);
    LevelManagers& lm = play(stored);
    EXPECT_EQ(engine.timeScale(), 1);
    EXPECT_FALSE(lm.Objective->activeSelf());
    for (auto& group : lm.Levels) EXPECT_FALSE(group->activeSelf());
    for (auto& label : lm.CountTexts) EXPECT_FALSE(label->gameObject().activeSelf());
  }
}

TEST_F(MissionRun, MissingReferenceIsASceneErrorAndSkipsTheRestOfTheSetUp) {
  engine.registerScene("Broken", [this](Engine& e) {
    // Mission 7 needs index 6 and finds only three labels. The scene is registered third, after
    // the fixture's two, hence number 2 in the load below.
    build(e).CountTexts.resize(3);  // too short for mission 7
  });
  engine.settings().setInt("LevelNo", 7);
  engine.loadSceneNow(2);
  LevelManagers& lm = *LevelManagers::ls;
  // The error ends the set-up at the label, so the later steps do not happen: no group is switched
  // on, no objective is shown and time is not frozen.
  EXPECT_EQ(engine.errors().sceneErrorCount(), 1);
  EXPECT_FALSE(lm.Levels[6]->activeSelf());
  EXPECT_FALSE(lm.Objective->activeSelf());
  EXPECT_EQ(engine.timeScale(), 1);
}

}  // namespace
}  // namespace pm::test
