// A host for tests: records every call, and can be told per method to be missing, to fail, or to
// run a script (for example to answer a reward request).
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/host/host_activity.h"

namespace pm {

class RecordingHost : public HostActivity {
 public:
  struct Call {
    std::string method;
    std::optional<std::string> arg;
    bool operator==(const Call&) const = default;
  };

  std::optional<std::string> platformName;  // nothing: the field cannot be read
  std::set<std::string, std::less<>> missing;
  std::set<std::string, std::less<>> raising;  // the method raises an error on the host side
  std::map<std::string, std::function<void(std::optional<std::string>)>, std::less<>> scripts;
  std::vector<Call> calls;  // the calls that reached an existing method

  void call(std::string_view method, std::optional<std::string_view> arg) override {
    if (missing.count(method)) throw HostError("no method " + std::string(method));
    std::optional<std::string> a;
    if (arg) a = std::string(*arg);
    calls.push_back({std::string(method), a});
    if (raising.count(method)) throw HostError("method " + std::string(method) + " raised");
    if (auto it = scripts.find(method); it != scripts.end()) it->second(a);
  }
  std::string staticTextField(std::string_view field) override {
    if (field != "platformName" || !platformName) throw HostError("no field " + std::string(field));
    return *platformName;
  }
  int count(std::string_view method) const {
    int n = 0;
    for (const Call& c : calls) n += c.method == method;
    return n;
  }
};

}  // namespace pm
