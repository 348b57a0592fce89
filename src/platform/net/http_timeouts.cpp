// The HTTP client's time-outs, the same for both of its back ends.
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

void HttpClient::setConnectTimeout(double seconds) {
  checkTimeout(seconds, "connect");
  connectTimeout_ = seconds;
}

void HttpClient::setRequestTimeout(double seconds) {
  checkTimeout(seconds, "request");
  requestTimeout_ = seconds;
}

}  // namespace pm
