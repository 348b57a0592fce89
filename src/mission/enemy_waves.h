// A mission's later waves of enemies: robots that wait switched off until the mission's kill
// count reaches their spot's `afterKills`, then walk in from where they stand.
#pragma once

#include <vector>

#include "platform/engine/engine_fwd.h"

namespace pm {

class EnemyWaves : public Component {
  PM_COMPONENT(EnemyWaves)
 public:
  struct Waiting {
    ObjRef robot;
    int afterKills;
  };
  std::vector<Waiting> waiting;

  void Update() override;
};

}  // namespace pm
