// The Bullet world the PhysicsWorld drives: it notes every body's velocity just before the
// solver runs (the speed at which a new contact was approached) and refuses pairs within one body.
#pragma once

#include <btBulletDynamicsCommon.h>

namespace pm::physics {

class Simulation;

class DynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  DynamicsWorld(Simulation& owner, btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                btConstraintSolver* solver, btCollisionConfiguration* config)
      : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), owner_(owner) {}

  // Also drops the object's predictive contacts, which Bullet keeps until the next step: the
  // object may be freed before then.
  void removeCollisionObject(btCollisionObject* o) override;

 protected:
  void solveConstraints(btContactSolverInfo& info) override;

 private:
  Simulation& owner_;
};

// Group and mask as Bullet tests them, and never two objects of the same body (a body's sensors
// and its solid shape).
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

}  // namespace pm::physics
