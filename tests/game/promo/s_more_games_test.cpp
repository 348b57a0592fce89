/*
 * Runs the cross-promotion of a menu screen against a real HTTP server on the local machine. A
 * test sets the replies, open() builds and loads the menu, and settle() runs frames until
 * downloads and picture decoding are done. The button, the log, the error channel and the server's
 * record of requests then show what happened. The server's counts carry on when the engine is
 * replaced, so tests that go round again must allow for earlier hits.
 */
#include "game/promo/s_more_games.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/promo/promo_config.h"
#include "platform/engine/engine.h"
#include "platform/net/http_client.h"
#include "platform/net/image_decoder.h"
#include "platform/net/local_server.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "support/pictures.h"

namespace pm::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

const std::string kCampaignPath =
    "/veltranaURLManager/public/get-campaign/c7e30a94d1f52/com.patrolmech.game/android";
const std::string kImpression = "/veltranaURLManager/public/campaigns-promo/42/impression";
const std::string kClick = "/veltranaURLManager/public/campaigns-promo/42/click";

// A campaign server whose replies each test sets before the first frame, and a menu screen with
// the promotion button (Button and Image) and S_MoreGames on an object of its own.
class PromoMoreGamesTest : public ::testing::Test {
 public:  // the case table reaches the fixture through a reference
  // The handlers capture the fixture and read its reply fields when a request comes in, so a test
  // can change the answer after the server has started. httplib serves from its own threads, so
  // change the fields while no request is in flight.
  PromoMoreGamesTest() {
    server.server.Get(R"(/veltranaURLManager/public/get-campaign/.*)",
                      [this](const httplib::Request&, httplib::Response& res) {
                        res.status = campaignStatus;
                        res.set_content(campaign, "application/json");
                      });
    server.server.Get("/icon.png", [this](const httplib::Request&, httplib::Response& res) {
      res.status = iconStatus;
      res.set_content(icon, "image/png");
    });
    server.server.Get(
        R"(/veltranaURLManager/public/campaigns-promo/.*)",
        [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
    server.start();
    answerWithTheCampaign();
  }

  void answerWithTheCampaign() {
    campaignStatus = 200;
    campaign = reply(R"("campaign_id":42,"url":"https://example.com/game","icon":")" +
                     server.url("/icon.png") + R"(","status":1,"message":"ok")");
    iconStatus = 200;
    icon = pngBytes(512, 512);
  }

  static std::string reply(const std::string& fields) { return "{" + fields + "}"; }

  // Loads the menu with the promotion on `base`, then runs frames until no request is in flight.
  void open(const std::string& base, const std::string& scenePlatform = "") {
    // The configuration goes in before the load, because the promotion asks for its campaign
    // unprompted once the menu is up. Index 0 is the menu as long as the engine is fresh, so tests
    // that open twice call restart() in between.
    configurePromo(*engine, base, "android");
    engine->registerScene("Menu", [scenePlatform](Engine& e) {
      GameObject& canvas = e.createObject("Canvas");
      GameObject& button = e.createObject("PromoButton", canvas.ref());
      button.addComponent<Button>();
      button.addComponent<Image>();
      auto& promo = e.createObject("MoreGames", canvas.ref()).addComponent<S_MoreGames>();
      promo.Promotion_Button = button.getComponent<Button>();
      promo.Platform = scenePlatform;
    });
    engine->loadSceneNow(0);
    settle();
  }
  void open() { open(server.base()); }
  // A fresh engine; the server and its counts stay.
  void restart() {
    // Plain assignment would build the new engine while the old one still lived; the reset
    // destroys the old one first.
    engine.reset();
    engine = std::make_unique<Engine>();
  }

  // At least one frame runs before the first check, so requests begun in that frame are counted.
  // After 20 frames FAIL() leaves just this function, and the calling test goes on to its own
  // checks.
  void settle() {
    for (int i = 0; i < 20; ++i) {
      engine->runFrame();
      if (engine->extension<HttpClient>().inFlight() == 0 &&
          engine->extension<ImageDecoder>().inFlight() == 0)
        return;
    }
    FAIL() << "requests still in flight after 20 frames";
  }

  // Walks all objects and finds the button even when it is hidden, which the failure cases rely
  // on. The result is an empty reference when no menu is loaded.
  ObjRef buttonObject() const {
    for (ObjRef o : engine->allObjects()) {
      if (o->name() == "PromoButton") return o;
    }
    return {};
  }
  S_MoreGames& promo() { return *engine->findObjectOfType<S_MoreGames>(); }
  std::vector<std::string> logLines() const {
    return {engine->log().lines().begin(), engine->log().lines().end()};
  }

  LocalServer server;  // first: outlives the engine, whose requests it serves
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  int campaignStatus = 200;
  std::string campaign;
  int iconStatus = 200;
  std::string icon;
};

TEST_F(PromoMoreGamesTest, ACampaignShowsItsIconCountsOneImpressionAndAPressOpensTheGame) {
  open();
  EXPECT_EQ(server.paths().front(), kCampaignPath);
  EXPECT_EQ(engine->transcript().count("http", server.url(kCampaignPath)), 1);
  ObjRef b = buttonObject();
  ASSERT_TRUE(b);
  EXPECT_TRUE(b->activeSelf());
  S_MoreGames& p = promo();
  EXPECT_EQ(p.campaignid, "42");
  EXPECT_EQ(p.gameLink, "https://example.com/game");
  ASSERT_TRUE(p.downloadedImage);
  auto sprite = b->getComponent<Image>()->sprite;
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->texture, p.downloadedImage);
  EXPECT_EQ(sprite->rect.width, 512);
  EXPECT_EQ(sprite->rect.height, 512);
  EXPECT_EQ(sprite->pivot.x, 1);
  EXPECT_EQ(sprite->pivot.y, 1);
  EXPECT_EQ(server.hits(kImpression), 1);
  EXPECT_EQ(server.hits(kClick), 0);
  EXPECT_THAT(logLines(), IsEmpty());
  EXPECT_THAT(engine->errors().lines(), IsEmpty());

  ASSERT_TRUE(b->getComponent<Button>()->click());
  settle();
  EXPECT_THAT(engine->app().openedUrls(), ElementsAre("https://example.com/game"));
  EXPECT_EQ(server.hits(kClick), 1);
  EXPECT_EQ(server.hits(kImpression), 1);
  // Order counts here too: the impression is reported after the icon has arrived, and the click
  // comes last.
  EXPECT_THAT(server.paths(), ElementsAre(kCampaignPath, "/icon.png", kImpression, kClick));
}

TEST_F(PromoMoreGamesTest, EveryFailureLeavesTheButtonHiddenWithoutAnImpression) {
  // A row with an empty problem must have a log line, since the error channel is then expected to
  // carry that line behind "cross-promotion: ", as in "cross-promotion: ERROR: HTTP error 500".
  // Rows with a problem text may leave the log empty.
  struct Case {
    const char* name;
    std::function<void(PromoMoreGamesTest&)> arrange;
    std::vector<std::string> log;
    std::string problem;  // on the error channel, when not empty
    std::string base;     // the test server's when empty
  };
  // The oversized rows cross their limits by little: the campaign is 1048576 letters plus 14
  // characters of JSON around them, and the icon is a small valid PNG followed by 8 MiB of zeros,
  // so size and not content is the reason for refusal. The row without a listener needs no
  // arranging, as its base points at a closed port.
  const std::vector<Case> cases = {
      {"nobody listening",
       nullptr,
       {"ERROR: Couldn't connect to server"},
       "",
       "http://127.0.0.1:" + std::to_string(closedPort())},
      {"campaign server error",
       [](PromoMoreGamesTest& t) { t.campaignStatus = 500; },
       {"ERROR: HTTP error 500"},
       "",
       ""},
      {"campaign over 1 MiB",
       [](PromoMoreGamesTest& t) { t.campaign = reply(R"("message":")" + std::string(1 << 20, 'm') + "\""); },
       {"ERROR: reply larger than 1 MiB"},
       "",
       ""},
      {"no icon",
       [](PromoMoreGamesTest& t) {
         // The missing icon makes this a failure, not the status:
         // AFailingStatusWithAnIconIsStillShown sends the same status 0 with an icon and gets its
         // button.
         t.campaign = reply(R"("campaign_id":42,"status":0,"message":"no campaign here")");
       },
       {"ERROR, in fetching iconno campaign here"},
       "",
       ""},
      {"null icon",
       [](PromoMoreGamesTest& t) { t.campaign = reply(R"("campaign_id":42,"icon":null,"message":"m")"); },
       {"ERROR, in fetching iconm"},
       "",
       ""},
      {"not JSON",
       [](PromoMoreGamesTest& t) { t.campaign = "<html>Service unavailable</html>"; },
       {},
       "cross-promotion reply is not valid JSON",
       ""},
      {"JSON but not an object",
       [](PromoMoreGamesTest& t) { t.campaign = "[42]"; },
       {},
       "cross-promotion reply is a JSON array, not an object",
       ""},
      {"icon not found",
       [](PromoMoreGamesTest& t) { t.iconStatus = 404; },
       {"ERROR icon : HTTP error 404"},
       "",
       ""},
      {"icon is no picture",
       [](PromoMoreGamesTest& t) { t.icon = "GIF89a not really"; },
       {"ERROR icon : not a PNG or JPEG picture"},
       "",
       ""},
      {"icon over 8 MiB",
       [](PromoMoreGamesTest& t) { t.icon = pngBytes(8, 8) + std::string(8 << 20, '\0'); },
       {"ERROR icon : reply larger than 8 MiB"},
       "",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts the good reply back first, so that what the previous row changed does not leak into
    // this one.
    answerWithTheCampaign();
    if (c.arrange) c.arrange(*this);
    restart();
    // The server has counted since the test began, so the check compares with this value instead
    // of 0.
    int impressionsBefore = server.hits(kImpression);

    open(c.base.empty() ? server.base() : c.base);
    ObjRef b = buttonObject();
    ASSERT_TRUE(b);
    EXPECT_FALSE(b->activeSelf());
    EXPECT_EQ(server.hits(kImpression), impressionsBefore);
    EXPECT_FALSE(promo().downloadedImage);
    EXPECT_EQ(logLines(), c.log);
    // The log may be switched off (the channel facade does so): every refusal is on the error
    // channel as well.
    EXPECT_THAT(engine->errors().lines(),
                ElementsAre(HasSubstr(c.problem.empty() ? "cross-promotion: " + c.log.at(0) : c.problem)));
    EXPECT_EQ(engine->errors().sceneErrorCount(), 0);
  }
}

TEST_F(PromoMoreGamesTest, AReplyWithoutACampaignIdReportsCampaignZero) {
  // Without a campaign_id the field reads as 0, which does not stop the promotion: the button
  // appears and the impression goes to the path of campaign 0.
  campaign = reply(R"("url":"https://example.com/game","icon":")" + server.url("/icon.png") + "\"");
  open();
  EXPECT_EQ(promo().campaignid, "0");
  EXPECT_TRUE(buttonObject()->activeSelf());
  EXPECT_EQ(server.hits("/veltranaURLManager/public/campaigns-promo/0/impression"), 1);
}

TEST_F(PromoMoreGamesTest, AFailingStatusWithAnIconIsStillShown) {
  campaign = reply(R"("campaign_id":42,"url":"https://example.com/game","icon":")" + server.url("/icon.png") +
                   R"(","status":0,"message":"campaign paused")");
  open();
  EXPECT_TRUE(buttonObject()->activeSelf());
  EXPECT_EQ(server.hits(kImpression), 1);
  EXPECT_THAT(logLines(), IsEmpty());
}

TEST_F(PromoMoreGamesTest, EachLoadOfTheScreenAsksOnce) {
  open();
  engine->loadScene("Menu");
  // Without this frame settle() could find nothing in flight after its first frame and return
  // before the new menu has asked for anything.
  engine->runFrame();  // the load takes effect at the end of this frame
  settle();
  EXPECT_EQ(server.hits(kCampaignPath), 2);
  EXPECT_EQ(server.hits(kImpression), 2);
  EXPECT_TRUE(buttonObject()->activeSelf());
}

TEST_F(PromoMoreGamesTest, TheSpriteCoversThePictureItGot) {
  struct Case {
    const char* name;
    std::string bytes;
    int width, height;
  };
  // Neither size is square or equal to the default 512 by 512 icon, so a fixed sprite size or
  // swapped width and height would show up.
  for (const Case& c : std::vector<Case>{{"png", pngBytes(300, 150), 300, 150},
                                         {"jpeg", jpegBytes(64, 96, 10, 20, 200), 64, 96}}) {
    SCOPED_TRACE(c.name);
    icon = c.bytes;
    restart();
    open();
    ObjRef b = buttonObject();
    ASSERT_TRUE(b->activeSelf());
    auto sprite = b->getComponent<Image>()->sprite;
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->texture->width, c.width);
    EXPECT_EQ(sprite->texture->height, c.height);
    EXPECT_EQ(sprite->rect.x, 0);
    EXPECT_EQ(sprite->rect.y, 0);
    EXPECT_EQ(sprite->rect.width, c.width);
    EXPECT_EQ(sprite->rect.height, c.height);
    EXPECT_EQ(engine->errors().sceneErrorCount(), 0);
  }
}

TEST_F(PromoMoreGamesTest, ALinkOfAnotherSchemeIsNotOpenedButTheClickIsReported) {
  campaign = reply(R"("campaign_id":42,"url":"intent://store/game#Intent;end","icon":")" +
                   server.url("/icon.png") + "\"");
  open();
  ObjRef b = buttonObject();
  ASSERT_TRUE(b->activeSelf());
  ASSERT_TRUE(b->getComponent<Button>()->click());
  settle();
  EXPECT_THAT(engine->app().openedUrls(), IsEmpty());
  EXPECT_THAT(engine->errors().lines(), ElementsAre(HasSubstr("refused to open link")));
  EXPECT_EQ(server.hits(kClick), 1);
}

TEST_F(PromoMoreGamesTest, AServerThatNeverAnswersEndsInTheTimeOut) {
  SilentPort silent;
  // The limit belongs to this engine's HttpClient, so it is set before open() sends the first
  // request; restart() would lose it.
  engine->extension<HttpClient>().setRequestTimeout(1);
  open(silent.url(""));
  EXPECT_FALSE(buttonObject()->activeSelf());
  EXPECT_THAT(logLines(), ElementsAre("ERROR: Timeout was reached"));
}

TEST_F(PromoMoreGamesTest, WithoutABaseAddressNothingIsAskedAndNothingSaid) {
  // An empty base is the quiet way to switch the promotion off. A base that is present but
  // unusable, as in ABaseOfAnotherSchemeTurnsThePromotionOff, is reported on the error channel.
  open("");
  EXPECT_FALSE(buttonObject()->activeSelf());
  EXPECT_EQ(engine->transcript().count("http"), 0);
  EXPECT_THAT(server.paths(), IsEmpty());
  EXPECT_THAT(logLines(), IsEmpty());
  EXPECT_THAT(engine->errors().lines(), IsEmpty());
}

TEST_F(PromoMoreGamesTest, ABaseWithATrailingSlashStillBuildsThePaths) {
  // The slash must not be doubled: the server has to see the same path as with the plain base.
  open(server.base() + "/");
  EXPECT_EQ(server.paths().front(), kCampaignPath);
  EXPECT_TRUE(buttonObject()->activeSelf());
}

TEST_F(PromoMoreGamesTest, ABaseOfAnotherSchemeTurnsThePromotionOff) {
  open("file:///etc");
  EXPECT_FALSE(buttonObject()->activeSelf());
  EXPECT_EQ(engine->transcript().count("http"), 0);
  EXPECT_THAT(engine->errors().lines(), ElementsAre(HasSubstr("not an http or https address")));
}

TEST_F(PromoMoreGamesTest, APlatformSetInTheSceneWinsOverTheConfiguredOne) {
  // open() always configures "android", so "ios" in the path can come only from the scene's own
  // field. The other tests that leave the field empty get the configured name.
  open(server.base(), "ios");
  EXPECT_EQ(server.paths().front(),
            "/veltranaURLManager/public/get-campaign/c7e30a94d1f52/com.patrolmech.game/ios");
}

TEST_F(PromoMoreGamesTest, APlatformNameStaysOnePartOfTheCampaignPath) {
  // The server decodes the path: the name arrives whole, not as steps up and a query.
  open(server.base(), "../../../../etc?x=1#");
  ASSERT_FALSE(server.paths().empty());
  // Cutting after the last slash and adding the name gives the expected path. Unescaped, the "?"
  // would start a query, the "#" a fragment, and the "../" steps could be folded away before the
  // request is sent.
  EXPECT_EQ(server.paths().front(),
            kCampaignPath.substr(0, kCampaignPath.rfind('/') + 1) + "../../../../etc?x=1#");
  restart();
  open(server.base(), "..");
  // Counts hits on the path instead of reading paths().front(), which still holds the request of
  // the first open().
  EXPECT_EQ(server.hits(kCampaignPath.substr(0, kCampaignPath.rfind('/') + 1) + ".."), 1);
}

}  // namespace
}  // namespace pm::test
