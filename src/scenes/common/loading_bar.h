// The progress bar of a loading panel. Nothing reports real progress (a load happens within one
// frame), so the bar fills over the panel's known span of game time, from empty each time the
// panel is shown; frozen time holds it, as it holds the gate behind it.
#pragma once

#include "platform/engine/engine_fwd.h"
#include "platform/ui/ui_canvas.h"

namespace pm {

class LoadingBarFill : public Component {
  PM_COMPONENT(LoadingBarFill)
 public:
  double span = 2;  // seconds of game time from empty to full

  void OnEnable() override;
  void Update() override;
};

// A loading screen over the whole screen, modal, hidden: the game's title over the police car's
// lamp colours, and under it a bar `barName` filling over `span` seconds in the middle, on its
// track, with "加载中...".
GameObject& loadingScreen(Engine& e, ObjRef parent, const char* name, const char* barName, double span,
                          UiLayer layer);

}  // namespace pm
