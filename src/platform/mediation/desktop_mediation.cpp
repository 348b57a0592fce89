/*
 * Simulates ads by turning each request into a due time on the engine's real-time clock.
 * Initialising, loading and showing a rewarded video store such times, and a hook in each frame's
 * input step collects those reached and raises the matching events. Ad state is kept per pair of
 * type and placement tag, in slots made on first use. Loading and showing share one fetch step, so
 * auto-reload follows the same path as a load from the game.
 */
#include "platform/mediation/desktop_mediation.h"

#include <algorithm>
#include <functional>

#include "platform/engine/engine.h"
#include "platform/ui/ad_overlay.h"

namespace pm {

namespace {
constexpr double kDueSlack = 1e-7;  // a frame that lands on the due moment counts as reaching it
}

DesktopMediation::DesktopMediation(Engine& engine) : DesktopMediation(engine, Options{}) {}

// The hook captures this, so the object must stay at one address and the destructor must remove
// the hook.
DesktopMediation::DesktopMediation(Engine& engine, Options options)
    : engine_(engine), options_(std::move(options)) {
  hook_ = engine_.addHook(Engine::Hook::Input, [this](double) { raiseDueEvents(); });
}

DesktopMediation::~DesktopMediation() {
  engine_.removeHook(hook_);
}

void DesktopMediation::call(std::string_view op, nlohmann::json fields) {
  fields["operation"] = op;
  engine_.transcript().emit("mediation", op, std::move(fields));
}

void DesktopMediation::applySettings(const MediationSettings& settings) {
  // The credentials stay in memory: the event says only that they were handed over.
  call("set-credentials");
  settings_ = settings;
}

void DesktopMediation::initialise() {
  call("initialise");
  configurations_.push_back(engine_.realTime() + options_.configurationDelay);
}

void DesktopMediation::setAppPaused(bool paused) {
  call("app-paused", {{"paused", paused}});
  paused_ = paused;
}

// The returned reference points into slots_, so it holds only until another new pair is asked for,
// which may move the vector's storage. Even a readiness query adds a slot.
DesktopMediation::Slot& DesktopMediation::slot(MediationAdType type, std::string_view tag) {
  for (Slot& s : slots_) {
    if (s.type == type && s.tag == tag) return s;
  }
  Slot s;
  s.type = type;
  s.tag = std::string(tag);
  slots_.push_back(std::move(s));
  return slots_.back();
}

void DesktopMediation::fetch(Slot& s) {
  // Set before the early return, so a request made while fill is off is remembered and setFill can
  // fetch it later.
  s.wanted = true;
  // An ad that is ready or already on its way is left alone, so repeated loads neither restart the
  // delay nor raise a second event.
  if (s.ready || s.readyAt || !options_.fill[static_cast<size_t>(s.type)]) return;
  s.readyAt = engine_.realTime() + options_.loadDelay;
}

void DesktopMediation::load(MediationAdType type, std::string_view tag) {
  call(std::string("load-") + adTypeName(type), {{"tag", tag}});
  fetch(slot(type, tag));
}

bool DesktopMediation::isReady(MediationAdType type, std::string_view tag) {
  return slot(type, tag).ready;
}

void DesktopMediation::show(MediationAdType type, std::string_view tag) {
  call(std::string("show-") + adTypeName(type), {{"tag", tag}});
  Slot& s = slot(type, tag);
  // A show without a ready ad still leaves its transcript event, but opens no overlay and queues
  // no reward.
  if (!s.ready) return;
  // Must be cleared before the fetch below, which returns at once for a ready slot.
  s.ready = false;
  const char* titles[] = {"插屏广告", "视频广告", "激励视频广告"};
  engine_.extension<AdOverlay>().show(titles[static_cast<size_t>(type)],
                                      type == MediationAdType::Rewarded ? options_.rewardedLength : 2.0);
  // This tests whether a validity is set, not its value: a reward of false is still reported, as
  // invalid. With the default times, a rewarded video shown at 10.0 reports at 12.0, while its
  // auto-reloaded successor is ready at 11.0.
  if (type == MediationAdType::Rewarded && options_.reward) {
    rewards_.push_back({engine_.realTime() + options_.rewardedLength, *options_.reward});
  }
  if (settings_.autoReload) fetch(s);
}

void DesktopMediation::requestBanner(BannerSize) {
  call("request-banner", {{"size", "standard"}});
}
void DesktopMediation::showBannerTop() {
  call("show-banner-top");
  engine_.extension<AdOverlay>().showBanner(AdOverlay::BannerPlace::Top, "横幅广告");
}
void DesktopMediation::showBannerBottom() {
  call("show-banner-bottom");
  engine_.extension<AdOverlay>().showBanner(AdOverlay::BannerPlace::Bottom, "横幅广告");
}
void DesktopMediation::hideBanner() {
  call("hide-banner");
  engine_.extension<AdOverlay>().showBanner(AdOverlay::BannerPlace::None, {});
}

void DesktopMediation::setFill(MediationAdType type, bool on) {
  options_.fill[static_cast<size_t>(type)] = on;
  for (Slot& s : slots_) {
    if (s.type != type) continue;
    // Switching off also cancels a load still under way, but leaves wanted set, so switching on
    // again can fetch for the same slot.
    if (!on) {
      s.ready = false;
      s.readyAt.reset();
    } else if (s.wanted && settings_.autoReload) {
      fetch(s);
    }
  }
}

// Runs in the input step of each frame, on the main thread. Everything due is taken out first and
// raised in order of its due time, so handlers may call back into the SDK.
void DesktopMediation::raiseDueEvents() {
  const double now = engine_.realTime() + kDueSlack;
  struct Due {
    double at;
    int order;
    std::function<void()> raise;
  };
  std::vector<Due> due;
  // Numbers the events as they are collected, to settle equal due times: configurations, then ads,
  // then rewards.
  int order = 0;

  std::erase_if(configurations_, [&](double at) {
    if (at > now) return false;
    // The outcome is copied at collection, so a handler that changes the options cannot alter an
    // event already queued for this frame.
    std::optional<std::string> failure = options_.configurationFailure;
    due.push_back(
        {at, order++, [this, failure] {
           if (failure) {
             engine_.transcript().emit("mediation-event", "configuration-failed", {{"message", *failure}});
             configurationFailed.raise(*failure);
           } else {
             engine_.transcript().emit("mediation-event", "configuration-loaded");
             configurationLoaded.raise();
           }
         }});
    return true;
  });
  for (Slot& s : slots_) {
    if (!s.readyAt || *s.readyAt > now) continue;
    double at = *s.readyAt;
    s.readyAt.reset();
    // Each ad due this frame becomes ready before the first handler runs, so a handler may find an
    // ad ready whose own event is still to come.
    s.ready = true;
    // The event owns a copy of the tag, because a handler that loads a new placement may move the
    // slots.
    MediationAdEvent event{s.type, s.tag};
    due.push_back({at, order++, [this, event] {
                     engine_.transcript().emit(
                         "mediation-event", "ad-available",
                         {{"type", adTypeName(event.adType)}, {"tag", event.placementTag}});
                     adAvailable.raise(event);
                   }});
  }
  std::erase_if(rewards_, [&](const PendingReward& r) {
    if (r.due > now) return false;
    bool valid = r.valid;
    due.push_back({r.due, order++, [this, valid] {
                     engine_.transcript().emit("mediation-event", "reward-validated", {{"valid", valid}});
                     rewardValidated.raise(MediationReward{valid});
                   }});
    return true;
  });

  // std::sort is not stable, hence the explicit tie-break on order.
  std::sort(due.begin(), due.end(),
            [](const Due& a, const Due& b) { return a.at != b.at ? a.at < b.at : a.order < b.order; });
  // The list is local, so whatever a handler queues waits for a later frame, even with a delay of
  // zero.
  for (const Due& d : due) engine_.guarded("mediation SDK", "event", d.raise);
}

}  // namespace pm
