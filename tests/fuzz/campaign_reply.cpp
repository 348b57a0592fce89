// A cross-promotion server's reply through the record reader and the button's reply handling.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/promo/root_object.h"
#include "game/promo/s_more_games.h"
#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string why;
  if (auto record = pm::readRootObject(text, &why)) {
    (void)record->url.size();
    if (record->icon) (void)record->icon->size();
  } else if (why.empty()) {
    __builtin_trap();  // a refusal must say why
  }

  // No frame runs, so the icon request it may start never leaves the process.
  pm::Engine engine;
  pm::GameObject& button = engine.createObject("PromoButton", {}, false);
  button.addComponent<pm::Button>();
  button.addComponent<pm::Image>();
  auto& promo = engine.createObject("MoreGames").addComponent<pm::S_MoreGames>();
  promo.Promotion_Button = button.getComponent<pm::Button>();
  promo.DeserializeJson(text);
  return 0;
}
