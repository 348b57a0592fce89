// The shadow cache against a model of the two depth maps: whatever moves, settles, leaves or
// however the sun's window shifts, the map the scene samples holds exactly this frame's casters
// where they are now; and a still neighbourhood draws nothing, one with a car driving through
// draws the car alone.
#include "platform/render/shadow_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace pm::test {
namespace {

// A caster in the model: its object and where it stands.
using Pose = std::pair<uint32_t, float>;

class Frames {
 public:
  explicit Frames(int objects)
      : x_(static_cast<size_t>(objects), 0.0f), here_(static_cast<size_t>(objects), true) {
    list_.sun.shadows = true;
    list_.sun.viewProjection[0] = 1;
  }
  void move(int o, float to) { x_[static_cast<size_t>(o)] = to; }
  void show(int o, bool on) { here_[static_cast<size_t>(o)] = on; }
  void shiftWindow() { list_.sun.viewProjection[12] += 0.35f; }

  // One frame: the plan, carried out on the model's maps; the map the scene samples is checked.
  ShadowPlan frame() {
    list_.items.clear();
    list_.sun.casters.clear();
    std::set<Pose> now;
    for (size_t o = 0; o < x_.size(); ++o) {
      if (!here_[o]) continue;
      DrawItem it;
      it.object = ObjRef(nullptr, Id{static_cast<uint32_t>(o), 1});
      it.world[0] = it.world[5] = it.world[10] = it.world[15] = 1;
      it.world[12] = x_[o];
      list_.sun.casters.push_back(list_.items.size());
      list_.items.push_back(it);
      now.insert(poseOf(list_.items.back()));
    }
    ShadowPlan p = cache_.plan(list_);
    std::set<Pose> over;
    for (size_t i : p.over) over.insert(poseOf(list_.items[i]));
    if (p.map == ShadowPlan::Map::Fresh) map_ = over;
    if (p.map == ShadowPlan::Map::Layered) {
      map_ = static_;
      map_.insert(over.begin(), over.end());
    }
    if (p.redrawStatic) {
      EXPECT_EQ(p.map, ShadowPlan::Map::Fresh);
      static_.clear();
      for (size_t i : p.statics) static_.insert(poseOf(list_.items[i]));
    }
    EXPECT_EQ(map_, now) << "frame " << frame_;
    ++frame_;
    return p;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }

 private:
  static Pose poseOf(const DrawItem& it) { return {it.object.id().index, it.world[12]}; }

  DrawList list_;
  ShadowCache cache_;
  std::vector<float> x_;
  std::vector<bool> here_;
  std::set<Pose> map_, static_;
  int frame_ = 0;
};

TEST(ShadowCache, AStillNeighbourhoodDrawsNothingAndAMovingCarAloneIsDrawnOverTheStaticMap) {
  Frames f(6);       // five buildings and a car (object 5)
  f.show(4, false);  // out of the window for now
  f.frames(ShadowCache::kSettleFrames + 1);
  EXPECT_EQ(f.frame().map, ShadowPlan::Map::Layered);
  EXPECT_EQ(f.frame().map, ShadowPlan::Map::Keep);
  EXPECT_EQ(f.frame().map, ShadowPlan::Map::Keep);

  // A building comes into the window: it is drawn over the static map.
  f.show(4, true);
  ShadowPlan p = f.frame();
  EXPECT_EQ(p.map, ShadowPlan::Map::Layered);
  EXPECT_EQ(p.over.size(), 1u);

  // The parked car drives off: the static map is made again without it, and from then on the
  // car alone is drawn over it.
  f.move(5, 0.2f);
  p = f.frame();
  EXPECT_TRUE(p.redrawStatic);
  EXPECT_EQ(p.statics.size(), 4u);  // not the one just come: it has not settled
  for (int i = 2; i <= 10; ++i) {
    f.move(5, 0.2f * static_cast<float>(i));
    p = f.frame();
    ASSERT_EQ(p.map, ShadowPlan::Map::Layered) << "the static map still holds the buildings";
    EXPECT_EQ(p.over.size(), 2u) << "only the car and the newcomer are drawn";
    EXPECT_FALSE(p.redrawStatic);
  }

  // A building moved: the static map is made again, without it until it has settled.
  f.move(2, 3);
  p = f.frame();
  EXPECT_TRUE(p.redrawStatic);
  EXPECT_EQ(p.statics.size(), 3u);  // nor the car, nor the newcomer
  EXPECT_EQ(f.frame().map, ShadowPlan::Map::Layered);

  // The eye drives on: every frame is drawn whole, and nothing is kept for later.
  for (int i = 0; i < 5; ++i) {
    f.shiftWindow();
    p = f.frame();
    EXPECT_EQ(p.map, ShadowPlan::Map::Fresh);
    EXPECT_EQ(p.over.size(), 6u);
    EXPECT_FALSE(p.redrawStatic);
  }
}

// Random moves, casters that leave the window and come back, and window shifts: the model's map
// is checked every frame.
TEST(ShadowCache, TheSampledMapAlwaysHoldsThisFramesCasters) {
  std::mt19937 random(37);
  Frames f(12);
  int kept = 0, layered = 0;
  for (int frame = 0; frame < 3000; ++frame) {
    const int roll = static_cast<int>(random() % 100);
    const int o = static_cast<int>(random() % 12);
    if (roll < 8) {
      f.move(o, static_cast<float>(random() % 5));
    } else if (roll < 10) {
      f.show(o, random() % 4 != 0);
    } else if (roll < 11) {
      f.shiftWindow();
    }
    const ShadowPlan p = f.frame();
    kept += p.map == ShadowPlan::Map::Keep;
    layered += p.map == ShadowPlan::Map::Layered;
  }
  EXPECT_GT(kept, 100);
  EXPECT_GT(layered, 100);
}

}  // namespace
}  // namespace pm::test
