/*
 * Creates small UI objects under a given parent and returns them by reference, so that a caller
 * can chain further components, as the ad facade does with UiStyle.
 */
#include "scenes/common/ui_parts.h"

#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace pm::ui {

GameObject& button(Engine& e, ObjRef parent, std::string name, std::string caption) {
  GameObject& b = e.createObject(std::move(name), parent);
  b.addComponent<Image>();
  b.addComponent<Button>();
  label(e, b.ref(), "Text", std::move(caption));
  return b;
}

GameObject& label(Engine& e, ObjRef parent, std::string name, std::string text) {
  GameObject& g = e.createObject(std::move(name), parent);
  g.addComponent<Text>().setText(std::move(text));
  return g;
}

GameObject& panel(Engine& e, ObjRef parent, std::string name, bool active, Color color) {
  GameObject& g = e.createObject(std::move(name), parent, active);
  // Sets the colour but no placement; loadingPanel, for one, adds its own UiPlacement.
  g.addComponent<Image>().color = color;
  return g;
}

}  // namespace pm::ui
