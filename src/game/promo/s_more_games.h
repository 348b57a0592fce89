// The "more games" button: promotes another of our games, filled from a cross-promotion campaign.
// The button stays hidden until the campaign reply and its icon have both arrived; then it shows
// the icon, reports one impression, and a press opens the promoted game's link and reports a click.
// Every failure leaves it hidden, nothing is retried, and it runs once per load of its screen.
//
// Put it on an object other than the button's: hiding the button in Start would stop the
// routines of a component that lives on it.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/component.h"
#include "platform/render/texture.h"
#include "platform/ui/button.h"

namespace pm {

class S_MoreGames : public Component {
  PM_COMPONENT(S_MoreGames)
 public:
  S_MoreGames();

  Ref<Button> Promotion_Button;  // its object's Image receives the icon
  std::string Platform;          // the last part of the campaign request; from PromoConfig when empty
  std::string UserId;
  // Built in Awake from PromoConfig's base address; empty when there is none.
  std::string url;    // campaign request
  std::string imp;    // impression reports
  std::string click;  // click reports
  std::string campaignid;
  std::string gameLink;
  std::shared_ptr<Texture> downloadedImage;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  Routine FetchJson();
  void DeserializeJson(std::string dataAsJson);
  Routine DownloadImageFromServer(std::string downloadUrl);
  void OnButtonClink();

  static constexpr size_t kCampaignMaxBytes = size_t{1} << 20;
  static constexpr size_t kIconMaxBytes = size_t{8} << 20;

 private:
  void refuse(const std::string& line);  // the log line, and the error channel
  int listener_ = 0;
};

}  // namespace pm
