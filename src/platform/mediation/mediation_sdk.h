// The boundary to the ad-mediation SDK: its settings, initialisation, the four events it raises,
// the app's pause state, load / ready / show of interstitials, non-rewarded videos and rewarded
// videos by placement tag, and the banner. Events reach their handlers on the engine's main thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pm {

enum class MediationAdType { Interstitial, Video, Rewarded };

// "interstitial", "video", "rewarded": the words of the transcript events and scenario commands.
const char* adTypeName(MediationAdType type);

enum class BannerSize { Standard };

struct MediationSettings {
  std::string androidAppId;
  std::string androidClientKey;
  bool autoReload = false;  // reload each kind after it was shown
};

struct MediationAdEvent {
  MediationAdType adType = MediationAdType::Interstitial;
  std::string placementTag;
};

struct MediationReward {
  bool valid = false;
};

// An SDK event: handlers in the order they subscribed. Raising copies the list first, so a
// handler may subscribe or unsubscribe without disturbing the round in progress.
template <class... A>
class MediationEvent {
 public:
  using Handler = std::function<void(A...)>;
  int subscribe(Handler h) {
    handlers_.emplace_back(next_, std::move(h));
    return next_++;
  }
  void unsubscribe(int token) {
    std::erase_if(handlers_, [&](const auto& e) { return e.first == token; });
  }
  size_t subscribers() const { return handlers_.size(); }
  void raise(A... args) const {
    for (auto& [token, h] : std::vector<std::pair<int, Handler>>(handlers_)) h(args...);
  }

 private:
  std::vector<std::pair<int, Handler>> handlers_;
  int next_ = 1;
};

class MediationSdk {
 public:
  virtual ~MediationSdk() = default;

  virtual void applySettings(const MediationSettings& settings) = 0;
  virtual void initialise() = 0;
  virtual void setAppPaused(bool paused) = 0;

  virtual void load(MediationAdType type, std::string_view tag) = 0;
  virtual bool isReady(MediationAdType type, std::string_view tag) = 0;
  virtual void show(MediationAdType type, std::string_view tag) = 0;

  virtual void requestBanner(BannerSize size) = 0;
  virtual void showBannerTop() = 0;
  virtual void showBannerBottom() = 0;
  virtual void hideBanner() = 0;

  MediationEvent<> configurationLoaded;
  MediationEvent<const std::string&> configurationFailed;  // the failure's message
  MediationEvent<const MediationAdEvent&> adAvailable;
  MediationEvent<const MediationReward&> rewardValidated;
};

// No SDK at all: every call is accepted, nothing is ever ready and no event is raised.
class SilentMediation : public MediationSdk {
 public:
  void applySettings(const MediationSettings&) override {}
  void initialise() override {}
  void setAppPaused(bool) override {}
  void load(MediationAdType, std::string_view) override {}
  bool isReady(MediationAdType, std::string_view) override { return false; }
  void show(MediationAdType, std::string_view) override {}
  void requestBanner(BannerSize) override {}
  void showBannerTop() override {}
  void showBannerBottom() override {}
  void hideBanner() override {}
};

}  // namespace pm
