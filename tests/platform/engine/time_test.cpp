// Deferred calls, routine waits and the two clocks: the timings every mission rests on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/recorder.h"

namespace pm::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A component whose routines note their progress in the journal.
class Waiter : public Component {
  PM_COMPONENT(Waiter)
 public:
  explicit Waiter(Journal& j) : journal(j) {}
  Routine gameWait(double s) {
    co_await WaitSeconds{s};
    journal.add("game");
  }
  Routine realWait(double s) {
    co_await WaitRealSeconds{s};
    journal.add("real");
  }
  // The label is taken by value because a coroutine keeps its parameters in its own frame; a
  // reference to the caller's temporary string would dangle at the first resume. The wait comes
  // before the entry, so t0 is written one second after the start.
  Routine ticker(std::string label) {
    for (int i = 0;; ++i) {
      co_await WaitSeconds{1};
      journal.add(label + std::to_string(i));
    }
  }
  Routine frameWait() {
    journal.add("before");
    co_await NextFrame{};
    journal.add("after");
  }
  Routine awaitResult(Pending<std::string> p) {
    std::string got = co_await p;
    journal.add("got " + got);
  }
  // The wait puts the throw half a second after the start, so it comes out of a frame that resumes
  // the routine and not out of StartCoroutine.
  Routine failing() {
    co_await WaitSeconds{0.5};
    throw SceneError("broken routine");
  }
  void Mark() { journal.add("mark"); }
  // Schedules itself again each time it runs, with no delay.
  void Again() {
    journal.add("again");
    Invoke("Again", 0);
  }
  Journal& journal;
};

PM_DEFINE_COMPONENT(Waiter, ::pm::Component, [](auto& c) {
  c.op("Mark", &Waiter::Mark);
  c.op("Again", &Waiter::Again);
})

class Time : public ::testing::Test {
 protected:
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.runFrame();
  }
  // Order matters: holder comes from engine, and both components are bound to journal, so those
  // two have to be initialised first.
  Engine engine;
  Journal journal;
  GameObject& holder = engine.createObject("Holder");
  Waiter& waiter = holder.addComponent<Waiter>(journal);
  Recorder& rec = holder.addComponent<Recorder>(journal, "R");
  // Drops what was noted while the components were added. Start has not run yet: R.Start is
  // written in the first frame, so a test either expects it or runs one frame and empties the
  // journal.
  void SetUp() override {
    rec.quietFrames = true;
    journal.take();
  }
};

TEST_F(Time, DeferredCallFiresAfterItsDelayOfGameTime) {
  rec.Invoke("Ping", 1.0);
  frames(59);
  EXPECT_THAT(journal.take(), ElementsAre("R.Start"));
  frames(1);
  EXPECT_THAT(journal.take(), ElementsAre("R.Ping")) << "exactly 60 frames of 1/60 s";
}

TEST_F(Time, WaitsOfEachClockAtTimeScaleZero) {
  struct Case {
    const char* name;
    std::function<void()> begin;
    bool firesWhileFrozen;
  };
  std::vector<Case> cases = {
      {"deferred call", [&] { waiter.Invoke("Mark", 0.5); }, false},
      {"game-time wait", [&] { waiter.StartCoroutine(waiter.gameWait(0.5)); }, false},
      {"real-time wait", [&] { waiter.StartCoroutine(waiter.realWait(0.5)); }, true},
  };
  frames(1);
  journal.take();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.setTimeScale(0);
    c.begin();
    frames(120);
    EXPECT_EQ(journal.take().size(), c.firesWhileFrozen ? 1u : 0u) << "two seconds at time scale 0";
    engine.setTimeScale(1);
    // 31 frames are about 0.517 s, one frame more than the held waits need. That they fire now
    // shows the freeze delayed them and did not drop them.
    frames(31);
    EXPECT_EQ(journal.take().size(), c.firesWhileFrozen ? 0u : 1u) << "game time runs again";
  }
}

TEST_F(Time, CallScheduledWhileFrozenCountsItsDelayFromWhenTimeRunsAgain) {
  frames(1);
  journal.take();
  engine.setTimeScale(0);
  rec.Invoke("Ping", 1.0);
  frames(300);
  engine.setTimeScale(1);
  frames(59);
  EXPECT_THAT(journal.events, IsEmpty());
  frames(1);
  EXPECT_THAT(journal.take(), ElementsAre("R.Ping"));
}

TEST_F(Time, DueCallsFireInDueOrderAndTiesInSchedulingOrder) {
  frames(1);
  journal.take();
  // The first call scheduled is the last one due. Both Ping entries look alike, so the place of
  // mark is the proof: plain scheduling order, or a reversed tie at 0.5, would put an R.Ping ahead
  // of it.
  rec.Invoke("Ping", 0.51);
  waiter.Invoke("Mark", 0.5);
  rec.Invoke("Ping", 0.5);
  // One frame that covers all three due times.
  engine.runFrame(1.0);
  EXPECT_THAT(journal.take(), ElementsAre("mark", "R.Ping", "R.Ping"));
}

TEST_F(Time, OneLongFrameFiresWhatIsDueInDueOrderAndKeepsTheRest) {
  frames(1);
  journal.take();
  // Due times over many frames' worth of time, scheduled out of order: one pair ties, 0.205 and
  // 0.2 share a frame's width, and 0.505 shares one with the end of the first long frame
  // without being due in it.
  const std::vector<double> delays = {0.9, 0.05, 0.205, 0.2, 0.4, 0.7, 0.05, 0.3, 0.55, 1.2, 0.505};
  std::vector<Recorder*> recs;
  for (size_t i = 0; i < delays.size(); ++i) {
    // The label is the index into delays, so 7.Ping stands for the delay 0.3. The pointers are
    // kept while more components are added, which therefore must not move the earlier ones.
    recs.push_back(&holder.addComponent<Recorder>(journal, std::to_string(i)));
    recs.back()->quietFrames = true;
  }
  frames(1);
  journal.take();
  for (size_t i = 0; i < delays.size(); ++i) recs[i]->Invoke("Ping", delays[i]);
  // Six delays lie within 0.5 s, and the tie at 0.05 puts 1 before 6. The five left are 0.9, 0.7,
  // 0.55, 1.2 and 0.505; the next frame reaches 0.75 and the last one 1.75.
  engine.runFrame(0.5);
  EXPECT_THAT(journal.take(), ElementsAre("1.Ping", "6.Ping", "3.Ping", "2.Ping", "7.Ping", "4.Ping"));
  EXPECT_EQ(engine.scheduler().pending(), 5u);
  engine.runFrame(0.25);
  EXPECT_THAT(journal.take(), ElementsAre("10.Ping", "8.Ping", "5.Ping"));
  engine.runFrame(1.0);
  EXPECT_THAT(journal.take(), ElementsAre("0.Ping", "9.Ping"));
  EXPECT_EQ(engine.scheduler().pending(), 0u);
}

TEST_F(Time, CallScheduledByADueCallWaitsForTheNextFrame) {
  frames(1);
  journal.take();
  // With a delay of 0, the call that Again schedules is due while the current one still runs.
  // Holding it for the next frame gives one entry a frame; taking it in the same frame would keep
  // runFrame from ever returning.
  waiter.Invoke("Again", 0);
  frames(1);
  EXPECT_THAT(journal.take(), ElementsAre("again"));
  frames(3);
  EXPECT_THAT(journal.take(), ElementsAre("again", "again", "again"));
  EXPECT_EQ(engine.scheduler().pending(), 1u);
}

TEST_F(Time, CancelDropsThatOperationOfThatComponentOnly) {
  frames(1);
  journal.take();
  Recorder& other = holder.addComponent<Recorder>(journal, "O");
  other.quietFrames = true;
  frames(1);
  journal.take();
  rec.Invoke("Ping", 0.25);
  rec.Invoke("Ping", 0.5);
  rec.Invoke("Fail", 0.25);
  other.Invoke("Ping", 0.25);
  waiter.Invoke("Mark", 0.25);
  // The match is on component and operation together: both earlier Ping calls of rec go, while its
  // Fail and the Ping of other stay.
  rec.CancelInvoke("Ping");
  rec.CancelInvoke("NoSuchThing");  // nothing to cancel, and no error
  rec.Invoke("Ping", 0.75);         // scheduled after the cancel: stands
  frames(60);
  EXPECT_THAT(journal.take(), ElementsAre("O.Ping", "mark", "R.Ping"));
  EXPECT_EQ(engine.errors().sceneErrorCount(), 1) << "the failing call is reported, the next ones still run";
  EXPECT_THAT(engine.errors().lines().back(), ::testing::HasSubstr("deliberate failure"));
  EXPECT_EQ(engine.scheduler().pending(), 0u);
}

TEST_F(Time, TimeScaleChangeAppliesFromTheNextFrame) {
  frames(1);
  double before = engine.time();
  rec.onUpdate = [&] {
    engine.setTimeScale(0);
    rec.onUpdate = nullptr;
  };
  // The scale changes during Update, when this frame's share of game time has already been added,
  // so the zero shows from the following frame on.
  frames(1);
  EXPECT_NEAR(engine.time() - before, 1.0 / 60, 1e-9) << "the frame that froze still advanced";
  frames(5);
  EXPECT_NEAR(engine.time() - before, 1.0 / 60, 1e-9);
  EXPECT_EQ(engine.transcript().count("timescale", "0"), 1);
  EXPECT_THROW(engine.setTimeScale(-1), SceneError);
}

TEST_F(Time, PhysicsStepsFollowGameTimeInFixedSteps) {
  rec.quietFrames = false;
  frames(1);
  journal.take();
  int steps = 0;
  engine.addHook(Engine::Hook::Physics, [&](double dt) {
    EXPECT_DOUBLE_EQ(dt, Engine::kFixedStep);
    ++steps;
  });
  // 50 steps in 60 frames mean that a step is longer than a frame: at least ten frames run none,
  // and their time carries over.
  frames(60);
  EXPECT_EQ(steps, 50) << "one second of game time";
  auto events = journal.take();
  EXPECT_EQ(std::count(events.begin(), events.end(), "R.FixedUpdate"), 50);
  engine.setTimeScale(0);
  frames(60);
  EXPECT_EQ(steps, 50) << "no physics step at time scale 0";
}

TEST_F(Time, RoutinesStopOnDeactivationWhileDeferredCallsSurviveIt) {
  waiter.StartCoroutine(waiter.ticker("t"));
  // Due at frame 120, inside the inactive stretch. The ticker's t1 would be due at the same
  // moment, so its absence shows that the routine has stopped.
  waiter.Invoke("Mark", 2.0);
  frames(60);
  EXPECT_THAT(journal.take(), ElementsAre("R.Start", "t0"));
  holder.setActive(false);
  journal.take();
  frames(120);
  EXPECT_THAT(journal.take(), ElementsAre("mark")) << "the ticker stopped, the deferred call still fired";
  holder.setActive(true);
  journal.take();
  frames(120);
  EXPECT_THAT(journal.take(), IsEmpty()) << "a stopped routine does not come back";
}

TEST_F(Time, DisablingTheComponentKeepsItsRoutinesRunning) {
  waiter.StartCoroutine(waiter.ticker("t"));
  waiter.setEnabled(false);
  frames(61);
  EXPECT_THAT(journal.take(), ElementsAre("R.Start", "t0"));
}

TEST_F(Time, DestroyCancelsDeferredCallsAndRoutines) {
  waiter.Invoke("Mark", 1.0);
  waiter.StartCoroutine(waiter.ticker("t"));
  // Destroyed before its first frame, so Start never runs. The 180 frames pass the deferred call's
  // due time, as a cancelled entry stays in the scheduler until then.
  engine.destroy(holder.ref());
  frames(180);
  EXPECT_THAT(journal.take(), ElementsAre("R.OnDisable", "R.OnDestroy"));
  EXPECT_EQ(engine.scheduler().pending(), 0u) << "the cancelled entries were dropped when due";
}

TEST_F(Time, NextFrameWaitAndPendingResult) {
  frames(1);
  journal.take();
  waiter.StartCoroutine(waiter.frameWait());
  EXPECT_THAT(journal.take(), ElementsAre("before")) << "a routine runs at once up to its first wait";
  frames(1);
  EXPECT_THAT(journal.take(), ElementsAre("after"));

  Pending<std::string> reply;
  waiter.StartCoroutine(waiter.awaitResult(reply));
  frames(10);
  EXPECT_THAT(journal.events, IsEmpty());
  reply.complete("ok");
  EXPECT_THAT(journal.events, IsEmpty()) << "resumes in the routine step, not inside complete()";
  frames(1);
  EXPECT_THAT(journal.take(), ElementsAre("got ok"));
}

TEST_F(Time, UnknownOperationIsASceneErrorAtTheMomentOfScheduling) {
  EXPECT_THROW(rec.Invoke("NoSuchThing", 1.0), SceneError);
  EXPECT_THROW(rec.Invoke("Say", 1.0), SceneError) << "an operation with arguments cannot be deferred";
}

TEST_F(Time, FailingRoutineIsReportedAndTheFrameGoesOn) {
  // The throw and the Ping both fall at 0.5 s, in frame 30, so the frame that reports the error
  // must also deliver the call.
  waiter.StartCoroutine(waiter.failing());
  rec.Invoke("Ping", 0.5);
  frames(30);
  EXPECT_EQ(engine.errors().sceneErrorCount(), 1);
  EXPECT_THAT(engine.errors().lines().back(), ::testing::HasSubstr("broken routine"));
  EXPECT_THAT(journal.take(), ElementsAre("R.Start", "R.Ping"));
}

}  // namespace
}  // namespace pm::test
