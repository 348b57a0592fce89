// A simple animation player with named clips (doors, barriers, the transformation sequence).
// It records what plays and emits an "animation" transcript event; nothing moves in this layer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"

namespace pm {

class Animation : public Component {
  PM_COMPONENT(Animation)
 public:
  std::vector<std::string> clips;  // set by the scene

  // Returns false and plays nothing for a clip this player does not have.
  bool Play(std::string_view clip);
  bool isPlaying(std::string_view clip) const;  // the last clip played
  const std::vector<std::string>& played() const { return played_; }

 private:
  // Reached from bindings and host messages, where a wrong clip name is a scene mistake.
  void playOp(std::string clip);

  std::vector<std::string> played_;
};

}  // namespace pm
