// A text label on the screen: scores, timers, messages.
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace pm {

class Text : public Component {
  PM_COMPONENT(Text)
 public:
  const std::string& text() const { return text_; }
  void setText(std::string text) { text_ = std::move(text); }

  Color color;

 private:
  std::string text_;
};

}  // namespace pm
