/*
 * Pins down how the text of a promotion reply becomes a record. Well-formed JSON objects are read
 * field by field and compared, while text that is not a complete object must give no record but a
 * reason. Together the tests separate a bad field, which costs just its own value, from a bad
 * text, which costs the whole reply.
 */
#include "game/promo/root_object.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace pm::test {
namespace {

TEST(PromoRootObject, ReadsTheFieldsByName) {
  auto r = readRootObject(
      R"({"message":"ok","status":1,"icon":"http://x/icon.png","url":"https://example.com/game","campaign_id":42,"extra":[1]})");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->campaign_id, 42);
  EXPECT_EQ(r->url, "https://example.com/game");
  EXPECT_EQ(r->icon, std::optional<std::string>("http://x/icon.png"));
  EXPECT_EQ(r->status, 1);
  EXPECT_EQ(r->message, "ok");
}

TEST(PromoRootObject, MissingOrMistypedFieldsReadAsTheirDefaults) {
  struct Case {
    const char* json;
    int campaign_id;
    std::optional<std::string> icon;
    int status;
    std::string url;
  };
  // Wrong types are not converted: "42", true and 42.5 read as 0. Numbers must fit an int, so
  // 2147483648, one past the largest, gives 0 rather than a wrapped value. An empty icon string
  // stays a present value, distinct from nullopt, and the last of two equal keys wins.
  const std::vector<Case> cases = {
      {R"({})", 0, std::nullopt, 0, ""},
      {R"({"icon":null,"campaign_id":7})", 7, std::nullopt, 0, ""},
      {R"({"icon":12,"url":5})", 0, std::nullopt, 0, ""},
      {R"({"icon":{"href":"x"}})", 0, std::nullopt, 0, ""},
      {R"({"icon":"","campaign_id":-3,"status":-1})", -3, std::string(), -1, ""},
      {R"({"campaign_id":"42","status":true})", 0, std::nullopt, 0, ""},
      {R"({"campaign_id":42.5})", 0, std::nullopt, 0, ""},
      {R"({"campaign_id":2147483648})", 0, std::nullopt, 0, ""},
      {R"({"campaign_id":18446744073709551615})", 0, std::nullopt, 0, ""},
      {R"({"campaign_id":2147483647,"url":"u"})", 2147483647, std::nullopt, 0, "u"},
      {R"({"campaign_id":1,"campaign_id":2})", 2, std::nullopt, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    auto r = readRootObject(c.json);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->campaign_id, c.campaign_id);
    EXPECT_EQ(r->icon, c.icon);
    EXPECT_EQ(r->status, c.status);
    EXPECT_EQ(r->url, c.url);
  }
}

TEST(PromoRootObject, ATextThatIsNotAJsonObjectIsNoRecord) {
  for (const char* text : {"", "<html>Service unavailable</html>", "[1,2]", "\"campaign\"", "42", "null",
                           R"({"campaign_id":42)", "{} trailing"}) {
    SCOPED_TRACE(text);
    std::string why;
    EXPECT_FALSE(readRootObject(text, &why));
    EXPECT_FALSE(why.empty());
  }
}

}  // namespace
}  // namespace pm::test
