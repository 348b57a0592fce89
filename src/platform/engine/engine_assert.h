// Invariants of the engine itself. A break is a fault of the engine, never of scene content: the
// step it happens in stops like one with a scene error, but it is reported as an engine fault and
// counted apart (ErrorChannel::engineFaultCount), so scene-error counts keep meaning content.
#pragma once

#include <stdexcept>
#include <string>

namespace pm {

class EngineFault : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

[[noreturn]] inline void engineFault(const char* condition, const char* file, int line,
                                     const std::string& what) {
  throw EngineFault(what + " (" + condition + " failed at " + file + ":" + std::to_string(line) + ")");
}

}  // namespace pm

// PM_ENGINE_ASSERT(condition, what): `what` says which invariant broke.
#define PM_ENGINE_ASSERT(condition, what) \
  ((condition) ? static_cast<void>(0) : ::pm::engineFault(#condition, __FILE__, __LINE__, (what)))
