/*
 * Parses a campaign reply without throwing and copies its fields into a RootObject, with two
 * helpers turning missing or mistyped values into defaults.
 */
#include "game/promo/root_object.h"

#include <climits>
#include <nlohmann/json.hpp>

namespace pm {

namespace {

using nlohmann::json;

int integerField(const json& obj, const char* key) {
  auto it = obj.find(key);
  if (it == obj.end()) return 0;
  // The unsigned case goes first because is_number_integer() is also true for unsigned values:
  // 18446744073709551615 read as int64_t would turn into -1 and pass the range check below, where
  // here it gives 0.
  if (it->is_number_unsigned()) {
    auto v = it->get<uint64_t>();
    return v <= static_cast<uint64_t>(INT_MAX) ? static_cast<int>(v) : 0;
  }
  if (it->is_number_integer()) {
    auto v = it->get<int64_t>();
    return v >= INT_MIN && v <= INT_MAX ? static_cast<int>(v) : 0;
  }
  return 0;
}

std::optional<std::string> textField(const json& obj, const char* key) {
  auto it = obj.find(key);
  if (it == obj.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

}  // namespace

std::optional<RootObject> readRootObject(std::string_view text, std::string* error) {
  json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object()) {
    if (error)
      *error = doc.is_discarded() ? "not valid JSON"
                                  : std::string("a JSON ") + doc.type_name() + ", not an object";
    return std::nullopt;
  }
  RootObject r;
  r.campaign_id = integerField(doc, "campaign_id");
  r.url = textField(doc, "url").value_or("");
  // Kept optional, unlike the other texts, so the caller can tell an absent icon from an empty
  // one.
  r.icon = textField(doc, "icon");
  r.status = integerField(doc, "status");
  r.message = textField(doc, "message").value_or("");
  return r;
}

}  // namespace pm
