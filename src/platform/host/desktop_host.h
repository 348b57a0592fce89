// The host activity on a desktop: the stores' advertisements simulated. Each method call becomes a
// `host` transcript event; a rewarded advertisement is answered after a delay of real time with a
// configurable answer, posted as a host message from another thread, as a real host would. The
// delay counts on the engine's real-time clock, so headless runs are repeatable.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/engine_fwd.h"
#include "platform/host/host_activity.h"

namespace pm {

class DesktopHost : public HostActivity {
 public:
  struct Options {
    std::optional<std::string> channel = "VIVO";   // nothing: the host reports no channel
    std::optional<std::string> answer = "Reward";  // nothing: rewarded ads are never answered
    double answerDelay = 1.0;                      // seconds of real time
    std::string facadeObject = "AdEmpty";          // the scene object the answer is addressed to
    std::set<std::string, std::less<>> missing;    // methods this host lacks
  };

  DesktopHost(Engine& engine, Options options);
  ~DesktopHost() override;

  void call(std::string_view method, std::optional<std::string_view> arg) override;
  std::string staticTextField(std::string_view field) override;

  Options& options() { return options_; }

 private:
  void deliverDueAnswers();

  struct Answer {
    double due;
    std::string text;
  };
  Engine& engine_;
  Options options_;
  std::vector<Answer> pending_;
  int hook_ = 0;
};

}  // namespace pm
