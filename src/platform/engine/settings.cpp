/*
 * Passes each write or erase to the SQLite store, then emits a `setting` event, then runs
 * onWritten if one is set.
 */
#include "platform/engine/settings.h"

#include <nlohmann/json.hpp>

namespace pm {

// The store's callback holds a reference to `errors`, so the channel must outlive this object.
Settings::Settings(std::string file, Transcript& transcript, ErrorChannel& errors)
    : transcript_(transcript),
      store_(std::make_unique<SettingsStore>(std::move(file),
                                             [&errors](const std::string& e) { errors.problem(e); })) {}

void Settings::setInt(std::string_view key, int32_t value) {
  store_->setInt(key, value);
  transcript_.emit("setting", key, {{"key", key}, {"value", value}});
  if (onWritten) onWritten();
}

void Settings::retryPending(double realTime) {
  constexpr double kRetryEvery = 2.0;
  // With nextRetry_ at 12.0, a call at 11.9 returns; one at 12.5 retries and moves it to 14.5.
  if (!store_->pending() || realTime < nextRetry_) return;
  nextRetry_ = realTime + kRetryEvery;
  store_->retryPending();
}

void Settings::eraseAll() {
  store_->eraseAll();
  transcript_.emit("setting", "", {{"erase", true}});
  if (onWritten) onWritten();
}

}  // namespace pm
