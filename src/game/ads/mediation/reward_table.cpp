/*
 * Stores reward callbacks by name and no-video callbacks in a list, and runs them for the
 * component that asked.
 */
#include "game/ads/mediation/reward_table.h"

#include <stdexcept>

namespace pm {

void RewardTable::add(std::string name, Grant grant) {
  // Checked first because emplace would silently keep the old row and discard the new grant.
  if (rows_.count(name)) throw std::invalid_argument("the reward \"" + name + "\" is added twice");
  rows_.emplace(std::move(name), std::move(grant));
}

bool RewardTable::grant(std::string_view name, Component& by) const {
  auto it = rows_.find(name);
  if (it == rows_.end()) return false;
  it->second(by);
  return true;
}

void RewardTable::addNoVideo(Grant notice) {
  noVideo_.push_back(std::move(notice));
}

void RewardTable::noVideo(Component& by) const {
  for (const Grant& notice : noVideo_) notice(by);
}

}  // namespace pm
