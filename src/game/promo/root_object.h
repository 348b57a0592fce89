// The cross-promotion campaign reply, read by field name:
//   {"campaign_id": 42, "url": "https://...", "icon": "https://.../icon.png", "status": 1, "message": "ok"}
// The reply comes from a server we do not control, so a missing field or one of another type
// reads as its default (0 or empty) and never fails; only a reply that is not a JSON object does.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pm {

struct RootObject {
  int campaign_id = 0;
  std::string url;
  std::optional<std::string> icon;  // absent when missing, null or not text
  int status = 0;
  std::string message;
};

// The record, or nothing with `error` telling why the text is not a JSON object.
std::optional<RootObject> readRootObject(std::string_view text, std::string* error = nullptr);

}  // namespace pm
