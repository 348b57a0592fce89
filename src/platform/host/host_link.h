// The engine's link to the host activity: which host implementation the run talks to (the
// desktop stand-in, a recording host in tests, the JNI bridge, or none).
#pragma once

#include "platform/engine/service_link.h"
#include "platform/host/host_activity.h"

namespace pm {

class HostLink : public ServiceLink<HostActivity, NoHost> {
 public:
  using ServiceLink::ServiceLink;
  HostActivity& activity() { return get(); }
};

}  // namespace pm
