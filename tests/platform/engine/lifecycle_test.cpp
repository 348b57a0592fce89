/*
 * Pins down the order in which component steps run while objects are built, switched on and off,
 * moved and destroyed, and the moment at which handles to them go absent. Recorders write entries
 * such as "A.Awake" to the fixture's journal, and comparing the whole list makes an extra or
 * misplaced step fail just like a missing one. Awake and OnEnable run inside the call that
 * activates, or at the end of a build; Start and the steps of a destroy wait for runFrame. The
 * last test works with engines of its own, because it checks a static handle that outlives them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "support/recorder.h"

namespace pm::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Lifecycle : public ::testing::Test {
 protected:
  // Keeps the per-frame steps out of the journal, so that lists of lifecycle steps can be compared
  // in full; Start is still recorded. Outside a build, Awake and OnEnable have already run when
  // this returns, which is why tests take the journal before the part they check.
  Recorder& add(GameObject& g, const std::string& label) {
    auto& r = g.addComponent<Recorder>(journal, label);
    r.quietFrames = true;
    return r;
  }
  Engine engine;
  Journal journal;
};

TEST_F(Lifecycle, BuildRunsCreationThenActivationParentsFirstAndStartBeforeTheFirstFrameStep) {
  Recorder* a = nullptr;
  engine.build([&] {
    GameObject& parent = engine.createObject("Parent");
    GameObject& child = engine.createObject("Child", parent.ref());
    // The child gets its recorder first, yet A and B wake before C: the order follows the tree,
    // not the order of adding.
    add(child, "C");
    a = &add(parent, "A");
    add(parent, "B");
    EXPECT_THAT(journal.events, IsEmpty()) << "no step may run while the builder sets fields";
  });
  EXPECT_THAT(journal.take(),
              ElementsAre("A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "C.Awake", "C.OnEnable"));

  // With its per-frame steps recorded again, A shows where the first update falls: after all three
  // starts, not straight after its own.
  a->quietFrames = false;
  engine.runFrame();
  EXPECT_THAT(journal.take(), ElementsAre("A.Start", "B.Start", "C.Start", "A.Update"))
      << "start steps run in the order the components became active, all before any per-frame step";
}

// A controller built first that switches on a group below a later root (as a mission controller
// activates its mission's group) activates it at once, not when that root's turn comes.
class Switcher : public Component {
  PM_COMPONENT(Switcher)
 public:
  ObjRef target;
  Journal* journal = nullptr;
  void Awake() override {
    target->setActive(true);
    // Written once setActive has returned, so steps of the target that stand before this entry ran
    // inside that call.
    journal->add("switched");
  }
};
PM_DEFINE_COMPONENT(Switcher, ::pm::Component, [](auto&) {})

TEST_F(Lifecycle, ObjectSwitchedOnDuringTheBuildsActivationWakesAtOnce) {
  engine.build([&] {
    Switcher& s = engine.createObject("Controller").addComponent<Switcher>();
    s.journal = &journal;
    GameObject& later = engine.createObject("Missions");
    GameObject& group = engine.createObject("Mission2", later.ref(), false);
    add(group, "G");
    GameObject& off = engine.createObject("OffRoot", {}, false);
    s.target = group.ref();
    (void)off;
  });
  EXPECT_THAT(journal.take(), ElementsAre("G.Awake", "G.OnEnable", "switched"));
  EXPECT_TRUE(engine.find("Missions/Mission2"));
  engine.build([&] {
    Switcher& s = engine.createObject("Controller2").addComponent<Switcher>();
    s.journal = &journal;
    GameObject& hidden = engine.createObject("Hidden", {}, false);
    // Inside is off and so is its parent. Switching Inside on changes its own flag, but it stays
    // inactive in the hierarchy.
    s.target = engine.createObject("Inside", hidden.ref(), false).ref();
    add(*s.target, "I");
  });
  EXPECT_THAT(journal.take(), ElementsAre("switched")) << "below an inactive root it stays asleep";
}

TEST_F(Lifecycle, InactiveObjectIsCreatedOnlyWhenFirstActivatedAndReactivationDoesNotRecreate) {
  GameObject& g = engine.createObject("Panel", {}, false);
  add(g, "P");
  engine.runFrame();
  EXPECT_THAT(journal.take(), IsEmpty());

  g.setActive(true);
  EXPECT_THAT(journal.take(), ElementsAre("P.Awake", "P.OnEnable")) << "activation runs inside the call";
  engine.runFrame();
  EXPECT_THAT(journal.take(), ElementsAre("P.Start"));

  g.setActive(false);
  g.setActive(true);
  engine.runFrame();
  // No second Awake or Start: both happen once in a component's life, while OnEnable and OnDisable
  // come with each switch.
  EXPECT_THAT(journal.take(), ElementsAre("P.OnDisable", "P.OnEnable"));
}

TEST_F(Lifecycle, DeactivatingAParentDisablesTheWholeActiveSubtree) {
  GameObject& root = engine.createObject("Root");
  GameObject& mid = engine.createObject("Mid", root.ref());
  GameObject& off = engine.createObject("Off", mid.ref(), false);
  add(root, "R");
  add(mid, "M");
  add(off, "O");
  journal.take();
  root.setActive(false);
  EXPECT_FALSE(mid.activeInHierarchy());
  // The parent's switch leaves the child's own flag alone, and that flag brings Mid back when Root
  // returns while Off stays off.
  EXPECT_TRUE(mid.activeSelf());
  root.setActive(true);
  EXPECT_THAT(journal.take(), ElementsAre("R.OnDisable", "M.OnDisable", "R.OnEnable", "M.OnEnable"));
  EXPECT_FALSE(off.activeInHierarchy());
}

TEST_F(Lifecycle, DisabledComponentIsCreatedButGetsNoStepsUntilEnabled) {
  GameObject& g = engine.createObject("Obj");
  Recorder& r = g.addComponent<Recorder>(journal, "R");
  journal.take();
  // Disabled before its first frame, so its Start is still owed; it comes in the first frame after
  // the component is enabled again.
  r.setEnabled(false);
  engine.runFrame();
  EXPECT_THAT(journal.take(), ElementsAre("R.OnDisable")) << "no start and no per-frame step while disabled";

  r.setEnabled(true);
  EXPECT_THAT(journal.take(), ElementsAre("R.OnEnable"));
  engine.runFrame();
  EXPECT_EQ(journal.take().front(), "R.Start");
}

TEST_F(Lifecycle, ComponentAddedDuringAFrameStartsAtTheStartOfTheNext) {
  GameObject& g = engine.createObject("Spawner");
  Recorder& spawner = add(g, "S");
  engine.runFrame();
  journal.take();
  spawner.onUpdate = [&] {
    spawner.onUpdate = nullptr;
    engine.createObject("Late").addComponent<Recorder>(journal, "L");
  };
  engine.runFrame();
  // This recorder is not quiet, so the missing L.Update shows that it gets no per-frame step in
  // the frame that made it.
  EXPECT_THAT(journal.take(), ElementsAre("L.Awake", "L.OnEnable"));
  engine.runFrame();
  std::vector<std::string> next = journal.take();
  ASSERT_FALSE(next.empty());
  EXPECT_EQ(next.front(), "L.Start");
}

TEST_F(Lifecycle, DestroyMakesHandlesAbsentAtOnceAndRunsItsStepsAtTheEndOfTheFrame) {
  GameObject& parent = engine.createObject("Parent");
  GameObject& child = engine.createObject("Child", parent.ref());
  add(parent, "P");
  add(child, "C");
  engine.runFrame();
  journal.take();
  ObjRef p = parent.ref(), c = child.ref();
  Ref<Recorder> rc = child.getComponent<Recorder>();

  engine.destroy(p);
  EXPECT_FALSE(p.alive());
  EXPECT_FALSE(c.alive()) << "descendants go with their parent";
  EXPECT_FALSE(rc.alive());
  EXPECT_FALSE(engine.find("Parent"));
  // The handles are dead already, but no step has run: code that calls destroy is not interrupted
  // by OnDisable or OnDestroy.
  EXPECT_THAT(journal.events, IsEmpty());
  engine.destroy(p);  // twice: nothing
  engine.destroy(ObjRef());

  engine.runFrame();
  // Every OnDisable comes before the first OnDestroy, and the parent goes before the child in both
  // rounds.
  EXPECT_THAT(journal.take(), ElementsAre("P.OnDisable", "C.OnDisable", "P.OnDestroy", "C.OnDestroy"));
  EXPECT_THROW(p->name(), SceneError);
  EXPECT_EQ(engine.errors().sceneErrorCount(), 0);
}

TEST_F(Lifecycle, ReusedSlotIsNotReachableThroughAStaleHandle) {
  ObjRef old = engine.createObject("Old").ref();
  engine.destroy(old);
  engine.runFrame();
  ObjRef fresh = engine.createObject("Fresh").ref();
  // Both handles carry the same index, so the rest of the id has to tell the stale one from the
  // fresh one.
  EXPECT_EQ(old.id().index, fresh.id().index) << "the slot is reused";
  EXPECT_FALSE(old.alive());
  EXPECT_TRUE(fresh.alive());
}

TEST_F(Lifecycle, TimedDestroyCountsGameTime) {
  ObjRef g = engine.createObject("Effect").ref();
  engine.destroy(g, 1.0);
  // The numbers fit frames of 1/60 s: 59 make about 0.98 s, just short of the 1.0 asked for. The
  // 120 frozen frames add nothing, and one more at normal speed completes the second.
  for (int i = 0; i < 59; ++i) engine.runFrame();
  EXPECT_TRUE(g.alive());
  engine.setTimeScale(0);
  for (int i = 0; i < 120; ++i) engine.runFrame();
  EXPECT_TRUE(g.alive()) << "frozen game time holds the destroy back";
  engine.setTimeScale(1);
  engine.runFrame();
  EXPECT_FALSE(g.alive());
}

TEST_F(Lifecycle, ReparentingUnderAnInactiveParentDeactivates) {
  GameObject& off = engine.createObject("Off", {}, false);
  GameObject& g = engine.createObject("Moving");
  add(g, "M");
  journal.take();
  g.setPosition({1, 2, 3});
  off.setPosition({10, 0, 0});
  g.setParent(off.ref());
  EXPECT_THAT(journal.take(), ElementsAre("M.OnDisable"));
  EXPECT_NEAR(g.position().x, 1, 1e-5) << "the world position is kept";
  // The local position is worked out anew from the kept world position: 1 - 10 = -9.
  EXPECT_NEAR(g.localPosition().x, -9, 1e-5);
  // Off is now the parent of Moving, so placing it below Moving would close a loop.
  EXPECT_THROW(off.setParent(g.ref()), SceneError) << "no cycles";
}

// A class-wide handle lets go of the component it names when that one dies, in a frame's
// destruction or with its engine, and of nothing else: not of another of its class, not of one
// that happens to have the same id in another engine. A derived class's death counts too.
class Single : public Component {
  PM_COMPONENT(Single)
 public:
  // One handle for the whole process, shared by all engines, so it can outlive the engine of the
  // component it names.
  static inline Ref<Single> current;
};
// Registers the static handle with the class, which lets an engine empty it. DerivedSingle
// registers none itself and relies on this one through its parent class.
PM_DEFINE_COMPONENT(Single, ::pm::Component, [](auto& c) { c.classWide(Single::current); })
class DerivedSingle : public Single {
  PM_COMPONENT(DerivedSingle)
};
PM_DEFINE_COMPONENT(DerivedSingle, Single, [](auto&) {})

TEST(ClassWide, AHandleLetsGoOnlyOfTheComponentItNamesWhenThatOneDies) {
  Engine engine;
  Single& first = engine.createObject("First").addComponent<Single>();
  Single& second = engine.createObject("Second").addComponent<Single>();
  Single::current = first.self<Single>();
  engine.destroy(second.object());
  engine.runFrame();
  EXPECT_EQ(Single::current.get(), &first);
  {
    Engine other;  // its first component has the same id as `first`
    Single& twin = other.createObject("First").addComponent<Single>();
    ASSERT_EQ(twin.id(), first.id());
  }
  EXPECT_EQ(Single::current.get(), &first) << "another engine's twin";
  engine.destroy(first.object());
  engine.runFrame();
  EXPECT_FALSE(Single::current);
  // A handle can read as absent and still hold the dead component's id, so the id is compared with
  // an empty one too.
  EXPECT_EQ(Single::current.id(), Id{}) << "emptied, not left naming the dead";

  auto scoped = std::make_unique<Engine>();
  Single::current = scoped->createObject("Last").addComponent<DerivedSingle>().self<Single>();
  // Ends the engine without a destroy or a frame, so its own teardown has to empty the handle.
  scoped.reset();
  EXPECT_EQ(Single::current.engine(), nullptr) << "it must not outlive its engine";
}

}  // namespace
}  // namespace pm::test
