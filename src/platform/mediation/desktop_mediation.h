// The ad-mediation SDK on a desktop: ads simulated on the engine's real-time clock, so headless
// runs repeat exactly. The configuration arrives a while after initialise; each load makes its
// kind ready a second later (and again after each show while auto-reload is on); a rewarded video
// reports its reward when it ends. Every call of the game becomes a `mediation` transcript event
// named by the operation (readiness queries excepted); what the SDK raises becomes a
// `mediation-event`. Credentials are kept, never written out.
#pragma once

#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/engine_fwd.h"
#include "platform/mediation/mediation_sdk.h"

namespace pm {

class DesktopMediation : public MediationSdk {
 public:
  struct Options {
    std::optional<std::string> configurationFailure;  // nothing: the configuration loads
    std::array<bool, 3> fill = {true, true, true};    // per kind: whether loads get an ad
    std::optional<bool> reward = true;                // validity reported; nothing: no report
    double configurationDelay = 0.5;                  // seconds of real time
    double loadDelay = 1.0;
    double rewardedLength = 2.0;
  };

  explicit DesktopMediation(Engine& engine);
  DesktopMediation(Engine& engine, Options options);
  ~DesktopMediation() override;
  DesktopMediation(const DesktopMediation&) = delete;
  DesktopMediation& operator=(const DesktopMediation&) = delete;

  void applySettings(const MediationSettings& settings) override;
  void initialise() override;
  void setAppPaused(bool paused) override;
  void load(MediationAdType type, std::string_view tag) override;
  bool isReady(MediationAdType type, std::string_view tag) override;
  void show(MediationAdType type, std::string_view tag) override;
  void requestBanner(BannerSize size) override;
  void showBannerTop() override;
  void showBannerBottom() override;
  void hideBanner() override;

  Options& options() { return options_; }
  // Whether loads of `type` get an ad from now on. Switching it off withdraws a loaded ad; switching
  // it on lets auto-reload fetch one for a request that went unfilled.
  void setFill(MediationAdType type, bool on);
  const MediationSettings& settings() const { return settings_; }
  bool paused() const { return paused_; }

 private:
  struct Slot {
    MediationAdType type = MediationAdType::Interstitial;
    std::string tag;
    bool wanted = false;  // a load was asked for (or auto-reload keeps asking)
    bool ready = false;
    std::optional<double> readyAt;
  };
  Slot& slot(MediationAdType type, std::string_view tag);
  void fetch(Slot& s);
  void raiseDueEvents();
  void call(std::string_view op, nlohmann::json fields = nlohmann::json::object());

  Engine& engine_;
  Options options_;
  MediationSettings settings_;
  bool paused_ = false;
  std::vector<Slot> slots_;
  std::vector<double> configurations_;  // due times
  struct PendingReward {
    double due;
    bool valid;
  };
  std::vector<PendingReward> rewards_;
  int hook_ = 0;
};

}  // namespace pm
