/*
 * Checks the two animation components on objects made in a bare Engine. Animation plays clips from
 * a fixed list, keeps a history of what was played and writes each start to the engine's
 * transcript. Animator holds named flags and triggers that game code sets and the tests read back.
 * Both can also be driven by operation name through engine.call(), where a clip that does not
 * exist becomes a scene error instead of a quiet false.
 */
#include "platform/anim/animation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/engine/engine.h"

namespace pm::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

TEST(AnimationPlayer, RefusesAClipItDoesNotHave) {
  Engine engine;
  Animation& gate = engine.createObject("Gate").addComponent<Animation>();
  gate.clips = {"Open", "Close"};

  EXPECT_FALSE(gate.Play("Explode"));
  EXPECT_FALSE(gate.Play("open")) << "names are exact";
  EXPECT_THAT(gate.played(), IsEmpty());
  // Counting by kind alone, without a clip name, shows that neither refused call left an event
  // under any name.
  EXPECT_EQ(engine.transcript().count("animation"), 0);
  EXPECT_FALSE(gate.isPlaying("Explode"));
}

TEST(AnimationPlayer, RecordsAndEmitsWhatPlaysAndReportsTheLastClipAsPlaying) {
  Engine engine;
  std::vector<nlohmann::json> events;
  // A sink is handed events of other kinds too, so the filter keeps the event count below exact.
  engine.transcript().addSink([&](const nlohmann::json& e) {
    if (e["kind"] == "animation") events.push_back(e);
  });
  Animation& gate = engine.createObject("Gate").addComponent<Animation>();
  gate.clips = {"Open", "Close"};

  EXPECT_TRUE(gate.Play("Open"));
  EXPECT_TRUE(gate.isPlaying("Open"));
  // Starting a second clip takes over from the first: one clip is current, while played() keeps
  // both in order.
  EXPECT_TRUE(gate.Play("Close"));
  EXPECT_FALSE(gate.isPlaying("Open"));
  EXPECT_TRUE(gate.isPlaying("Close"));

  EXPECT_THAT(gate.played(), ElementsAre("Open", "Close"));
  EXPECT_EQ(engine.transcript().count("animation", "Open"), 1);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1]["clip"], "Close");
  EXPECT_EQ(events[1]["object"], "Gate");
}

TEST(AnimationPlayer, AnUnknownClipReachedByNameIsASceneError) {
  Engine engine;
  Animation& gate = engine.createObject("Gate").addComponent<Animation>();
  gate.clips = {"Open"};
  const Value open[] = {std::string("Open")};
  const Value typo[] = {std::string("Opne")};

  // guarded() returns true when the call went through. On a failure it returns false and adds a
  // line to engine.errors(), so the test itself carries on.
  EXPECT_TRUE(engine.guarded(gate, "Play", [&] { engine.call(gate, "Play", open); }));
  EXPECT_FALSE(engine.guarded(gate, "Play", [&] { engine.call(gate, "Play", typo); }));
  // The line has to contain the clip name as it was asked for, so that a typing mistake in scene
  // data can be found.
  EXPECT_THAT(engine.errors().lines().back(), HasSubstr("Opne"));
  EXPECT_THAT(gate.played(), ElementsAre("Open"));
}

TEST(AnimatorParameters, FlagsReadFalseUntilSetAndKeepTheLastValue) {
  Engine engine;
  Animator& mech = engine.createObject("Mech").addComponent<Animator>();
  EXPECT_FALSE(mech.GetBool("Walking"));
  mech.SetBool("Walking", true);
  mech.SetBool("Robot", true);
  // Set to true and then to false: the last value counts, and Walking on the same animator is not
  // touched.
  mech.SetBool("Robot", false);
  EXPECT_TRUE(mech.GetBool("Walking"));
  EXPECT_FALSE(mech.GetBool("Robot"));
  EXPECT_FALSE(mech.GetBool("walking")) << "names are exact";
}

TEST(AnimatorParameters, TriggersCountEverySetAndResetClearsOnlyThePendingOne) {
  Engine engine;
  Animator& mech = engine.createObject("Mech").addComponent<Animator>();
  EXPECT_EQ(mech.triggerCount("Jump"), 0);
  EXPECT_EQ(mech.lastTrigger(), "");

  // A trigger has two separate sides: a pending mark, which a reset clears, and a running count of
  // how often it was set. Jump is set twice around one Fire, so the counts are 2 and 1 and the
  // last name is Jump.
  mech.SetTrigger("Jump");
  mech.SetTrigger("Fire");
  mech.SetTrigger("Jump");
  EXPECT_EQ(mech.triggerCount("Jump"), 2);
  EXPECT_EQ(mech.triggerCount("Fire"), 1);
  EXPECT_EQ(mech.lastTrigger(), "Jump");

  mech.ResetTrigger("Jump");
  // Resetting a trigger that was never set is allowed and leaves its count at 0.
  mech.ResetTrigger("Never");
  EXPECT_FALSE(mech.triggerSet("Jump"));
  EXPECT_TRUE(mech.triggerSet("Fire"));
  EXPECT_EQ(mech.triggerCount("Jump"), 2) << "a reset does not undo the count";
  EXPECT_EQ(mech.triggerCount("Never"), 0);
}

TEST(AnimatorParameters, CanBeSetByOperationName) {
  Engine engine;
  Animator& mech = engine.createObject("Mech").addComponent<Animator>();
  // Arguments stand in the order of the method's parameters: the name first, then the value.
  const Value boolArgs[] = {std::string("Robot"), true};
  const Value trigger[] = {std::string("Transform")};
  engine.call(mech, "SetBool", boolArgs);
  engine.call(mech, "SetTrigger", trigger);
  engine.call(mech, "SetTrigger", trigger);
  // After two sets and one reset the count is still 2 but nothing is pending, the same result as
  // with direct calls.
  engine.call(mech, "ResetTrigger", trigger);
  EXPECT_TRUE(mech.GetBool("Robot"));
  EXPECT_EQ(mech.triggerCount("Transform"), 2);
  EXPECT_FALSE(mech.triggerSet("Transform"));
}

}  // namespace
}  // namespace pm::test
