#include "platform/host/desktop_host.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/engine/engine.h"
#include "platform/ui/ad_overlay.h"

namespace pm {

DesktopHost::DesktopHost(Engine& engine, Options options) : engine_(engine), options_(std::move(options)) {
  hook_ = engine_.addHook(Engine::Hook::Input, [this](double) { deliverDueAnswers(); });
}

DesktopHost::~DesktopHost() {
  // The hook captured `this`, so it must not outlive the host.
  engine_.removeHook(hook_);
}

void DesktopHost::call(std::string_view method, std::optional<std::string_view> arg) {
  // Thrown before the event is emitted, so a missing method leaves nothing in the transcript.
  if (options_.missing.count(method)) throw HostError("the host has no method " + std::string(method));
  nlohmann::json fields = {{"method", method}};
  if (arg) fields["arg"] = *arg;
  engine_.transcript().emit("host", method, fields);
  if (method == "ADShowReward" && options_.answer) {
    // Asked at 10.0 with a delay of 1.0, the answer falls due at 11.0.
    pending_.push_back({engine_.realTime() + options_.answerDelay, *options_.answer});
    engine_.extension<AdOverlay>().show("激励视频广告", options_.answerDelay);
  } else if (method == "ADShowChaPing") {
    engine_.extension<AdOverlay>().show("插屏广告", 2.0);
  } else if (method == "ADShowKaiPing") {
    engine_.extension<AdOverlay>().show("开屏广告", 2.0);
  } else if (method.starts_with("ADShowNative")) {
    engine_.extension<AdOverlay>().showCard("原生广告", 3.0);
  } else if (method == "ADShowBanner") {
    engine_.extension<AdOverlay>().showBanner(AdOverlay::BannerPlace::Bottom, "横幅广告");
  }
}

std::string DesktopHost::staticTextField(std::string_view field) {
  if (field != "platformName") throw HostError("the host class has no field " + std::string(field));
  if (!options_.channel) throw HostError("the host reports no channel");
  return *options_.channel;
}

// Runs in the input step, before host messages are delivered: an answer that is due is posted
// from a thread of its own, and the step waits for it, so it arrives in this very frame.
void DesktopHost::deliverDueAnswers() {
  std::vector<Answer> due;
  std::erase_if(pending_, [&](const Answer& a) {
    if (a.due > engine_.realTime() + 1e-7) return false;
    due.push_back(a);
    return true;
  });
  for (const Answer& a : due) {
#ifdef __EMSCRIPTEN__
    // The page has one thread: the answer is posted from it, in the same step.
    engine_.hostMessages().post({options_.facadeObject, "ReceiveRewardFromAndroid", a.text});
#else
    std::thread host([&] {
      engine_.hostMessages().post({options_.facadeObject, "ReceiveRewardFromAndroid", a.text});
    });
    host.join();
#endif
  }
}

}  // namespace pm
