// The boundary to the host activity (the Android side of the app, which carries the stores'
// advertising SDKs): methods called by name, one static text field read, and nothing else. The
// host answers a rewarded advertisement later with a host message to the facade's scene object.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pm {

// Any failure on the host side: no activity, no such method or field, an error raised there.
class HostError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class HostActivity {
 public:
  virtual ~HostActivity() = default;
  // Calls a method of the current activity, with no argument or one text. Throws HostError.
  virtual void call(std::string_view method, std::optional<std::string_view> arg) = 0;
  // Reads a static text field of the activity's class. Throws HostError.
  virtual std::string staticTextField(std::string_view field) = 0;
};

// No activity at all: every call fails.
class NoHost : public HostActivity {
 public:
  void call(std::string_view, std::optional<std::string_view>) override {
    throw HostError("no host activity");
  }
  std::string staticTextField(std::string_view) override { throw HostError("no host activity"); }
};

}  // namespace pm
