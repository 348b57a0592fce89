/*
 * Hands a handler's exception to the engine, against the emitting component, or against the
 * signal's name when `source` is null.
 */
#include "platform/engine/signal.h"

#include "platform/engine/engine.h"

namespace pm::detail {

void reportHandlerError(Engine& engine, const Component* source, std::string_view where, std::string_view op,
                        const std::exception& e) {
  if (source) {
    engine.reportStepError(*source, op, e);
  } else {
    engine.reportStepError(where, op, e);
  }
}

}  // namespace pm::detail
