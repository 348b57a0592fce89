// The touch sticks' mapping from finger paths to the walk and look axes.
#include "platform/input/touch_sticks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace pm::test {
namespace {

// An Up uses just the finger and a Take none of the fields, hence the defaults.
struct Touch {
  enum Kind { Down, Move, Up, Take } kind;
  int finger = 0;
  float x = 0, y = 0;
};

struct PathCase {
  std::string what;
  std::vector<Touch> path;  // on a 1280-wide screen; the axes are read after the whole path
  TouchAxes expected;
};

// Screen y grows downwards, so a move from 500 to 455 is a push up: 45 of the radius 90 gives 0.5.
// A drag of 180 both ways is about 255 long and is cut to length 1, or 0.707 on each axis. The
// tremble of 5 by 5 is about 7 long, inside the dead zone of 10.8. A look of 30 right and 10 up
// gives 3.6 and 1.2.
TEST(TouchSticks, FingerPathsGiveWalkAndLook) {
  // Radius 90, dead zone 0.12 of it, 0.12 look units per unit dragged.
  const std::vector<PathCase> cases = {
      {"a push up the screen walks forward",
       {{Touch::Down, 1, 200, 500}, {Touch::Move, 1, 200, 455}},
       {0, 0.5f, 0, 0}},
      {"a push right strafes right",
       {{Touch::Down, 1, 200, 500}, {Touch::Move, 1, 245, 500}},
       {0.5f, 0, 0, 0}},
      {"a push past the rim is a full one",
       {{Touch::Down, 1, 200, 500}, {Touch::Move, 1, 380, 680}},
       {std::sqrt(0.5f), -std::sqrt(0.5f), 0, 0}},
      {"a tremble stands still", {{Touch::Down, 1, 200, 500}, {Touch::Move, 1, 205, 495}}, {0, 0, 0, 0}},
      {"lifting lets go",
       {{Touch::Down, 1, 200, 500}, {Touch::Move, 1, 200, 410}, {Touch::Up, 1}},
       {0, 0, 0, 0}},
      {"the stick keeps its finger across the middle",
       {{Touch::Down, 1, 600, 500}, {Touch::Move, 1, 700, 500}},
       {1, 0, 0, 0}},
      {"a drag on the right looks right and up",
       {{Touch::Down, 2, 900, 300}, {Touch::Move, 2, 920, 300}, {Touch::Move, 2, 930, 290}},
       {0, 0, 3.6f, 1.2f}},
      {"a look is the drag since the last take",
       {{Touch::Down, 2, 900, 300}, {Touch::Move, 2, 950, 300}, {Touch::Take}, {Touch::Move, 2, 960, 300}},
       {0, 0, 1.2f, 0}},
      {"a held finger that does not move looks nowhere",
       {{Touch::Down, 2, 900, 300}, {Touch::Move, 2, 950, 300}, {Touch::Take}},
       {0, 0, 0, 0}},
      {"walking and looking at once",
       {{Touch::Down, 1, 200, 500},
        {Touch::Down, 2, 900, 300},
        {Touch::Move, 1, 200, 410},
        {Touch::Move, 2, 910, 300}},
       {0, 1, 1.2f, 0}},
      {"a second finger on the left does not take the stick",
       {{Touch::Down, 1, 200, 500},
        {Touch::Down, 3, 300, 300},
        {Touch::Move, 3, 300, 200},
        {Touch::Up, 1},
        {Touch::Move, 3, 300, 100}},
       {0, 0, 0, 0}},
      {"a lifted look finger drags no more",
       {{Touch::Down, 2, 900, 300}, {Touch::Up, 2}, {Touch::Move, 2, 990, 300}},
       {0, 0, 0, 0}},
      {"fingers that never went down are ignored", {{Touch::Move, 9, 10, 10}, {Touch::Up, 9}}, {0, 0, 0, 0}},
      {"points that are not numbers are ignored",
       {{Touch::Down, 1, 200, 500}, {Touch::Move, 1, std::nanf(""), 0}, {Touch::Down, 4, INFINITY, 300}},
       {0, 0, 0, 0}},
  };
  for (const PathCase& c : cases) {
    // Fresh sticks for each path, so that no finger stays down from the case before.
    TouchSticks sticks;
    for (const Touch& t : c.path) {
      switch (t.kind) {
        case Touch::Down:
          // The width is passed on touch-down alone, so a finger's side is settled there: one that
          // starts at 600, left of the middle at 640, still walks when it reaches 700.
          sticks.down(t.finger, t.x, t.y, 1280);
          break;
        case Touch::Move:
          sticks.move(t.finger, t.x, t.y);
          break;
        case Touch::Up:
          sticks.up(t.finger);
          break;
        case Touch::Take:
          // Uses up the look gathered so far: after 900 to 950 is taken, the move to 960 leaves 10
          // units, or 1.2.
          sticks.take();
          break;
      }
    }
    // The walk is the stick's present position and the look a sum since the last take, so both are
    // read once, after the whole path.
    TouchAxes got = sticks.take();
    EXPECT_NEAR(got.moveX, c.expected.moveX, 1e-4) << c.what;
    EXPECT_NEAR(got.moveY, c.expected.moveY, 1e-4) << c.what;
    EXPECT_NEAR(got.lookX, c.expected.lookX, 1e-4) << c.what;
    EXPECT_NEAR(got.lookY, c.expected.lookY, 1e-4) << c.what;
  }
}

}  // namespace
}  // namespace pm::test
