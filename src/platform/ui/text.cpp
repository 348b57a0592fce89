#include "platform/ui/text.h"

#include "platform/engine/engine.h"

namespace pm {

// "setText" lets a button or a host message write a label.
PM_DEFINE_COMPONENT(Text, ::pm::Component, [](auto& c) { c.op("setText", &Text::setText); })

}  // namespace pm
