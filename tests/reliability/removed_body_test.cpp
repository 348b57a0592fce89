// A body switched off right after a fast step: Bullet keeps that step's predictive contacts until
// the next one, and they must not outlive the body (found by the soak as a use after free).
#include <gtest/gtest.h>

#include "platform/physics/physics_fixture.h"

namespace pm::test {
namespace {

class RemovedBodyTest : public PhysicsTest {};

TEST_F(RemovedBodyTest, FastBodySwitchedOffLeavesNoContactBehind) {
  box("Wall", {0, 0, -1.5f}, {4, 4, 0.2f});
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    GameObject& ball = sphere("Ball", {0, 0, 0}, 0.1f);
    body(ball, 1, {0, 0, -80});  // 1.6 m a step: only the swept test sees the wall
    steps(1);
    const int wallContacts = count("Wall", "collide");
    ball.setActive(false);
    steps(3);
    EXPECT_EQ(count("Wall", "collide"), wallContacts);
    engine.destroy(ball.ref());
    steps(1);
  }
}

}  // namespace
}  // namespace pm::test
