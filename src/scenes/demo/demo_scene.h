// A tiny scene that shows the engine at work: a button that counts presses into a label and a
// stored setting, a banner revealed by a deferred call, and a greeting typed in real time.
#pragma once

#include "platform/engine/engine_fwd.h"
#include "platform/ui/text.h"

namespace pm {

class DemoBoard : public Component {
  PM_COMPONENT(DemoBoard)
 public:
  Ref<Text> counter;
  Ref<Text> greeting;
  ObjRef banner;
  int presses = 0;

  void Start() override;
  void onPress();
  void Reveal();
  void Freeze();
  void Resume();
  void SetPresses(int value);

 private:
  Routine typeGreeting(std::string text);
  void showCount();
};

// Registers the scene "Demo".
void registerDemoScene(Engine& engine);

}  // namespace pm
