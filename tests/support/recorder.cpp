/*
 * Defines Recorder as an engine component and binds four methods to names.
 */
#include "support/recorder.h"

namespace pm::test {

PM_DEFINE_COMPONENT(Recorder, ::pm::Component, [](auto& c) {
  c.op("Ping", &Recorder::Ping);
  c.op("Say", &Recorder::Say);
  c.op("Count", &Recorder::Count);
  c.op("Fail", &Recorder::Fail);
})

}  // namespace pm::test
