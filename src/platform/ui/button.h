// A clickable UI button. Scene builders bind it to named operations of other components;
// game code adds listeners at run time. Hold buttons (accelerate, fire) also bind press and release.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/value.h"

namespace pm {

class Button : public Component {
  PM_COMPONENT(Button)
 public:
  bool interactable = true;
  // A dialog's safe answer: when it comes on screen the keyboard's and controller's focus moves
  // to it, so Enter or A right after the dialog opens picks it.
  bool takesFocus = false;

  // Run-time listeners, run after the bindings. The token removes one listener.
  int addListener(std::function<void()> fn);
  void removeListener(int token);
  void removeAllListeners();

  // Persistent bindings: call `operation` of `target` with `arg` (no argument when empty). An
  // operation the target lacks, or one taking another number of arguments, is a scene error here.
  void bind(Ref<Component> target, std::string operation, Value arg = {});
  void bindDown(Ref<Component> target, std::string operation, Value arg = {});
  void bindUp(Ref<Component> target, std::string operation, Value arg = {});

  // Each runs only while the object is active in the hierarchy, the component enabled and the
  // button interactable, and returns whether it ran. Every binding and listener runs guarded:
  // one that fails is reported as a scene error and the next one still runs.
  bool click();
  bool pressDown();
  bool release();

  bool accepts() const;
  // Between a press that ran and its release: drawn pressed.
  bool held() const { return held_ && accepts(); }

 private:
  struct Binding {
    Ref<Component> target;
    std::string operation;
    Value arg;
  };
  struct Listener {
    int token;
    std::function<void()> fn;
  };
  bool fire(std::string_view event, const std::vector<Binding>& bindings, bool withListeners);
  void callBinding(const Binding& b);
  void checkBinding(const Binding& b);

  std::vector<Binding> onClick_, onDown_, onUp_;
  std::vector<Listener> listeners_;
  int nextToken_ = 1;
  bool held_ = false;
};

}  // namespace pm
