// The parameters of a character's animation state machine: flags (walking, transformed) and
// triggers (jump, fire). There are no states to run here; game code and tests read back what was set.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/engine/component.h"

namespace pm {

class Animator : public Component {
  PM_COMPONENT(Animator)
 public:
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;  // false when never set

  void SetTrigger(std::string_view name);
  // Clears a set trigger that has not fired; its count stays.
  void ResetTrigger(std::string_view name);
  bool triggerSet(std::string_view name) const;
  int triggerCount(std::string_view name) const;  // how many times it was set
  const std::string& lastTrigger() const { return lastTrigger_; }

 private:
  struct Trigger {
    int count = 0;
    bool set = false;
  };
  // Operation shims: operations take owned strings.
  void setBoolOp(std::string name, bool value) { SetBool(name, value); }
  void setTriggerOp(std::string name) { SetTrigger(name); }
  void resetTriggerOp(std::string name) { ResetTrigger(name); }

  std::map<std::string, bool, std::less<>> bools_;
  std::map<std::string, Trigger, std::less<>> triggers_;
  std::string lastTrigger_;
};

}  // namespace pm
