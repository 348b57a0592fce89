#include "game/promo/s_more_games.h"

#include <cctype>
#include <string_view>

#include "game/promo/promo_config.h"
#include "game/promo/root_object.h"
#include "platform/engine/engine.h"
#include "platform/net/http_client.h"
#include "platform/net/image_decoder.h"
#include "platform/render/sprite.h"
#include "platform/ui/image.h"

namespace pm {

PM_DEFINE_COMPONENT(S_MoreGames, ::pm::Component,
                    [](auto& c) { c.op("OnButtonClink", &S_MoreGames::OnButtonClink); })

namespace {
// One part of the request path: "/", "?", "#" and ".." in a name must not reach another path.
std::string pathPart(std::string_view text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  // "." and ".." are path steps even when every character is allowed.
  if (out == "." || out == "..") {
    std::string dots;
    for (size_t i = 0; i < out.size(); ++i) dots += "%2E";
    return dots;
  }
  return out;
}
}  // namespace

S_MoreGames::S_MoreGames() : UserId("c7e30a94d1f52") {}

void S_MoreGames::Awake() {
  const PromoConfig& cfg = engine().extension<PromoConfig>();
  if (cfg.base.empty()) return;
  url = cfg.base + "/veltranaURLManager/public/get-campaign/";
  imp = cfg.base + "/veltranaURLManager/public/campaigns-promo/";
  click = imp;
}

void S_MoreGames::Start() {
  Promotion_Button->gameObject().setActive(false);
  if (Platform.empty()) Platform = engine().extension<PromoConfig>().platform;
  // No campaign server configured: the button simply never shows.
  if (url.empty()) return;
  StartCoroutine(FetchJson());
}

void S_MoreGames::OnDestroy() {
  if (Button* b = Promotion_Button.get(); b && listener_) b->removeListener(listener_);
}

// The log line is the game's own, and the facade may have switched the log off; whoever runs the
// promotion server still learns why nothing showed.
void S_MoreGames::refuse(const std::string& line) {
  log(line);
  engine().errors().problem("cross-promotion: " + line);
}

Routine S_MoreGames::FetchJson() {
  HttpResult reply = co_await engine().extension<HttpClient>().get(
      url + pathPart(UserId) + "/" + pathPart(engine().app().packageIdentifier()) + "/" + pathPart(Platform),
      kCampaignMaxBytes);
  if (!reply.ok()) {
    refuse("ERROR: " + reply.error);
    co_return;
  }
  DeserializeJson(reply.text());
}

void S_MoreGames::DeserializeJson(std::string dataAsJson) {
  std::string why;
  std::optional<RootObject> data = readRootObject(dataAsJson, &why);
  if (!data) {
    // The game itself stays quiet about it; the error channel still tells whoever runs the server.
    engine().errors().problem("cross-promotion reply is " + why);
    return;
  }
  campaignid = std::to_string(data->campaign_id);
  if (!data->icon) {
    refuse("ERROR, in fetching icon" + data->message);
    return;
  }
  StartCoroutine(DownloadImageFromServer(*data->icon));
  gameLink = data->url;
}

Routine S_MoreGames::DownloadImageFromServer(std::string downloadUrl) {
  HttpResult reply = co_await engine().extension<HttpClient>().get(downloadUrl, kIconMaxBytes);
  if (!reply.ok()) {
    refuse("ERROR icon : " + reply.error);
    co_return;
  }
  // Off the main thread: even a picture within the limits takes a while to inflate.
  DecodedImage picture =
      co_await engine().extension<ImageDecoder>().decode(std::move(reply.body), downloadUrl);
  if (!picture.texture) {
    refuse("ERROR icon : " + picture.error);
    co_return;
  }
  downloadedImage = picture.texture;
  // The picture's own size: a fixed rectangle would read outside an icon of another size.
  auto sprite = Sprite::create(
      downloadedImage,
      {0, 0, static_cast<float>(downloadedImage->width), static_cast<float>(downloadedImage->height)},
      {1, 1});
  Button& button = *Promotion_Button;
  button.gameObject().getComponent<Image>()->sprite = sprite;
  Ref<S_MoreGames> self = this->self<S_MoreGames>();
  listener_ = button.addListener([self] {
    if (S_MoreGames* s = self.get()) s->OnButtonClink();
  });
  button.gameObject().setActive(true);
  engine().extension<HttpClient>().get(imp + campaignid + "/impression");
}

void S_MoreGames::OnButtonClink() {
  // openURL refuses anything but http and https and says so on the error channel.
  engine().app().openURL(gameLink);
  if (!click.empty()) engine().extension<HttpClient>().get(click + campaignid + "/click");
}

}  // namespace pm
