#include "platform/engine/signal.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/engine_assert.h"

namespace pm::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class Emitter : public Component {
  PM_COMPONENT(Emitter)
};
PM_DEFINE_COMPONENT(Emitter, ::pm::Component, [](auto&) {})

// Handlers run in connection order; a dropped token takes its handler off, even mid-emit, and one
// connected during an emit waits for the next.
TEST(Signal, EmitsInConnectionOrderUntilEachTokenGoes) {
  Engine engine;
  Signal<int> signal(engine, "Test.signal");
  std::vector<std::string> seen;
  Connection a = signal.connect([&](int v) { seen.push_back("a" + std::to_string(v)); });
  std::optional<Connection> b = signal.connect([&](int v) { seen.push_back("b" + std::to_string(v)); });
  Connection late;
  Connection c = signal.connect([&](int v) {
    seen.push_back("c" + std::to_string(v));
    if (v == 1) late = signal.connect([&](int w) { seen.push_back("late" + std::to_string(w)); });
  });
  signal.emit(1);
  EXPECT_THAT(seen, ElementsAre("a1", "b1", "c1"));

  seen.clear();
  b.reset();
  signal.emit(2);
  EXPECT_THAT(seen, ElementsAre("a2", "c2", "late2"));

  // A handler that drops a later one: that one no longer runs in this emit. A token given a new
  // connection drops its old one.
  Signal<> other(engine, "Test.other");
  seen.clear();
  Connection second;
  Connection first = other.connect([&] {
    seen.push_back("first");
    second.disconnect();
  });
  second = other.connect([&] { seen.push_back("second"); });
  Connection third = other.connect([&] { seen.push_back("third"); });
  third = other.connect([&] { seen.push_back("third'"); });
  other.emit();
  EXPECT_THAT(seen, ElementsAre("first", "third'"));
  EXPECT_EQ(other.connectionCount(), 2u);
}

// A throwing handler is a scene error of the emitting component (or of the signal), counted like
// any other; an engine fault stays one; the handlers after it still run.
TEST(Signal, AFailingHandlerIsReportedAndTheRestStillRun) {
  Engine engine;
  Signal<> signal(engine, "Test.signal");
  int after = 0;
  Connection fails = signal.connect([] { throw SceneError("missing component reference"); });
  Connection faults = signal.connect([] { PM_ENGINE_ASSERT(false, "a broken invariant"); });
  Connection counts = signal.connect([&] { ++after; });
  signal.emit();
  GameObject& robot = engine.createObject("Robot");
  Emitter& source = robot.addComponent<Emitter>();
  signal.emitFrom(source, "killed");
  EXPECT_EQ(after, 2);
  EXPECT_EQ(engine.errors().sceneErrorCount(), 2);
  EXPECT_EQ(engine.errors().engineFaultCount(), 2);
  std::string all;
  for (const std::string& line : engine.errors().lines()) all += line + "\n";
  EXPECT_THAT(all, HasSubstr("Test.signal.handler: missing component reference"));
  EXPECT_THAT(all, HasSubstr("Robot/Emitter.killed: missing component reference"));
}

TEST(Signal, ATokenOutlivingItsSignalIsHarmless) {
  Engine engine;
  Connection token;
  {
    Signal<> signal(engine, "Test.signal");
    token = signal.connect([] {});
    EXPECT_EQ(signal.connectionCount(), 1u);
  }
  token.disconnect();
  token.disconnect();
}

}  // namespace
}  // namespace pm::test
