// HTTP requests for game code: GETs on libcurl's multi interface, driven from the frame loop, so a
// request never blocks the main thread and needs no thread of its own. A routine awaits the reply:
//   HttpResult r = co_await engine().extension<HttpClient>().get(url);
// A report nobody waits for is a get() whose Pending is dropped; it is still sent.
//
// Headless runs are repeatable: a frame that begins with requests in flight waits for them to
// finish (or fail, or time out), so a reply arrives the same number of frames later on every run.
// In a windowed run the frame only takes what has arrived and goes on.
//
// Two back ends behind this one interface: libcurl natively (http_client.cpp), the browser's fetch
// in the web build (http_client_web.cpp), where the browser follows redirects itself.
#pragma once

#ifndef __EMSCRIPTEN__
#include <curl/curl.h>
#endif

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/routine.h"

namespace pm {

struct HttpResult {
  std::string error;  // empty when the request succeeded
  long status = 0;    // the HTTP status, when a reply came at all
  std::string body;

  bool ok() const { return error.empty(); }
  const std::string& text() const { return body; }
  std::span<const uint8_t> bytes() const {
    return {reinterpret_cast<const uint8_t*>(body.data()), body.size()};
  }
};

// "1 MiB", "64 KiB", "100 bytes": a size limit as both back ends' errors say it.
std::string httpSizeText(size_t bytes);

class HttpClient : public EngineExtension {
 public:
  static constexpr size_t kDefaultMaxBytes = size_t{1} << 20;

  explicit HttpClient(Engine& engine);
  ~HttpClient() override;
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Starts a GET of an http or https URL; the request goes out in the next frame's input step.
  // It fails on a network error, a time-out, a reply that is not HTTP, an HTTP status of 400 or
  // more, a reply of more than `maxBytes`, or a redirect to anything but http/https on the same
  // host (at most 3 are followed). Each request is one "http" event in the
  // transcript, named by its URL; its outcome is an "http-reply" event.
  Pending<HttpResult> get(std::string url, size_t maxBytes = kDefaultMaxBytes);

  // Time-outs for requests started from now on, in seconds (10 s to connect, 30 s in all).
  void setConnectTimeout(double seconds);
  void setRequestTimeout(double seconds);
  double connectTimeout() const { return connectTimeout_; }
  double requestTimeout() const { return requestTimeout_; }

  size_t inFlight() const { return requests_.size(); }

 private:
  struct Request;
  void pump(bool untilDone);
#ifndef __EMSCRIPTEN__
  void finish(Request& r, CURLcode code);
  std::string followRedirect(Request& r);  // "following", an error, or "" to take the reply as it is
  CURLM* multi_ = nullptr;
#endif

  Engine& engine_;
  int hook_ = 0;
  double connectTimeout_ = 10;
  double requestTimeout_ = 30;
  std::vector<std::unique_ptr<Request>> requests_;  // in the order they were started
};

}  // namespace pm
