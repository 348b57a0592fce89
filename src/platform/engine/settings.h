// The game's view of the stored settings: the SQLite store plus a transcript event per write.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/services.h"
#include "platform/settings/settings_store.h"

namespace pm {

class Settings {
 public:
  Settings(std::string file, Transcript& transcript, ErrorChannel& errors);

  int32_t getInt(std::string_view key) const { return store_->getInt(key); }
  bool hasKey(std::string_view key) const { return store_->hasKey(key); }
  void setInt(std::string_view key, int32_t value);
  void eraseAll();
  std::vector<std::pair<std::string, int32_t>> all() const { return store_->all(); }
  const std::string& path() const { return store_->path(); }
  // Once a frame: writes that failed (a full disk) are tried again every few seconds of real time.
  void retryPending(double realTime);

  // Runs after each write or erase has gone to the store: the page flushes its file system there,
  // so a reload keeps what was just written.
  std::function<void()> onWritten;

 private:
  Transcript& transcript_;
  std::unique_ptr<SettingsStore> store_;
  double nextRetry_ = 0;
};

}  // namespace pm
