// An ad-mediation SDK for tests: records each call under the desktop SDK's operation names, answers
// readiness from flags the test sets, and raises an event only when the test raises it.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/mediation/mediation_sdk.h"

namespace pm {

class ScriptedMediation : public MediationSdk {
 public:
  struct Call {
    std::string op;
    std::string arg;  // the placement tag, "true"/"false" for app-paused, else empty
    bool operator==(const Call&) const = default;
  };

  std::vector<Call> calls;
  std::vector<MediationSettings> settings;  // each hand-over, in order
  std::array<bool, 3> ready = {false, false, false};
  bool showConsumes = true;  // a shown ad is no longer ready

  void applySettings(const MediationSettings& s) override {
    settings.push_back(s);
    record("set-credentials");
  }
  void initialise() override { record("initialise"); }
  void setAppPaused(bool paused) override { record("app-paused", paused ? "true" : "false"); }
  void load(MediationAdType type, std::string_view tag) override {
    record(std::string("load-") + adTypeName(type), std::string(tag));
  }
  bool isReady(MediationAdType type, std::string_view) override { return ready[index(type)]; }
  void show(MediationAdType type, std::string_view tag) override {
    record(std::string("show-") + adTypeName(type), std::string(tag));
    if (showConsumes) ready[index(type)] = false;
  }
  void requestBanner(BannerSize) override { record("request-banner"); }
  void showBannerTop() override { record("show-banner-top"); }
  void showBannerBottom() override { record("show-banner-bottom"); }
  void hideBanner() override { record("hide-banner"); }

  void setReady(MediationAdType type, bool on) { ready[index(type)] = on; }
  int count(std::string_view op) const {
    int n = 0;
    for (const Call& c : calls) n += c.op == op;
    return n;
  }
  std::vector<std::string> ops() const {
    std::vector<std::string> out;
    for (const Call& c : calls) out.push_back(c.op);
    return out;
  }

 private:
  static size_t index(MediationAdType type) { return static_cast<size_t>(type); }
  void record(std::string op, std::string arg = {}) { calls.push_back({std::move(op), std::move(arg)}); }
};

}  // namespace pm
