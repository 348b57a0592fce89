// What both of the HTTP client's back ends share: the time-outs and the size limit's wording.
#include <cmath>
#include <string>

#include "platform/net/http_client.h"

namespace pm {
namespace {

void checkTimeout(double seconds, const char* what) {
  if (!(seconds > 0) || !std::isfinite(seconds)) {
    throw SceneError(std::string(what) + " time-out must be a positive number of seconds, got " +
                     std::to_string(seconds));
  }
}

}  // namespace

std::string httpSizeText(size_t bytes) {
  constexpr size_t kKiB = 1024, kMiB = kKiB * 1024;
  if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
  if (bytes >= kKiB && bytes % kKiB == 0) return std::to_string(bytes / kKiB) + " KiB";
  return std::to_string(bytes) + " bytes";
}

void HttpClient::setConnectTimeout(double seconds) {
  checkTimeout(seconds, "connect");
  connectTimeout_ = seconds;
}

void HttpClient::setRequestTimeout(double seconds) {
  checkTimeout(seconds, "request");
  requestTimeout_ = seconds;
}

}  // namespace pm
