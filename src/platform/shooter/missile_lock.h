// The missile launcher's lock-on. The live target nearest the crosshair's ray within `cone`
// degrees and `range` metres, in sight, is held; held for `holdSeconds` it is locked. It is held
// while it stays in the cone, the range and the sight, even with another nearer the ray, and the
// lock drops at once when it leaves them or dies. A missile fired while locked goes for the lock's point, led
// by the target's motion. `LockRing` draws the lock on the HUD: a ring over the target that follows it on the
// screen.
#pragma once

#include <memory>
#include <optional>

#include "platform/engine/engine_fwd.h"
#include "platform/render/sprite.h"
#include "platform/shooter/aim.h"
#include "platform/ui/ui_layout.h"

namespace pm {

class MissileLock : public Component {
  PM_COMPONENT(MissileLock)
 public:
  Ref<Aim> aim;
  float cone = 10;  // degrees round the crosshair's ray
  float range = 150;
  float holdSeconds = 0.3f;

  void Update() override;
  void OnDisable() override { drop(); }
  // The locked target's character; none while nothing is locked.
  ObjRef locked() const { return locked_ ? candidate_ : ObjRef{}; }
  // The target being held for a lock, locked or not yet.
  ObjRef candidate() const { return candidate_; }
  // Where a missile launched from `muzzle` at `speed` meets the locked target's hit zone if the
  // target keeps its motion; none without a lock.
  std::optional<Vec3> leadPoint(Vec3 muzzle, float speed) const;
  // The middle of the locked target's hit zone; none without a lock.
  std::optional<Vec3> point() const;

 private:
  void drop();
  ObjRef candidate_;
  double since_ = 0;
  bool locked_ = false;
  Vec3 last_, velocity_;
  bool tracked_ = false;
};

class LockRing : public UiWidget {
  PM_COMPONENT(LockRing)
 public:
  Ref<MissileLock> lock;
  std::shared_ptr<Sprite> ring;
  float size = 64;  // reference units
  Color color{1, 0.35f, 0.2f, 1};

  void layout(const UiView& view, std::vector<UiItem>& out) const override;
};

}  // namespace pm
