// The rewards a validated rewarded video pays, by the reward name its button asked for. The game's
// folders add their rows when the game's content is registered on an engine (menus: "LevelUnlocks",
// mission: "revivTimer"); the rewarded-video button only looks its name up, so it names neither.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine_fwd.h"

namespace pm {

class RewardTable : public EngineExtension {
 public:
  // Pays the reward; `by` is the button that asked for it (its log and engine).
  using Grant = std::function<void(Component& by)>;

  explicit RewardTable(Engine&) {}

  // A name added twice is refused (std::invalid_argument): one reward, one row.
  void add(std::string name, Grant grant);
  // False when no row has that name: nothing is granted.
  bool grant(std::string_view name, Component& by) const;

  // What the game does when a rewarded video cannot be shown and the no-video dialog goes up
  // (the mission freezes its time under it); run in the order added.
  void addNoVideo(Grant notice);
  void noVideo(Component& by) const;

 private:
  std::map<std::string, Grant, std::less<>> rows_;
  std::vector<Grant> noVideo_;
};

}  // namespace pm
