// The HTTP client in the browser: each GET is one fetch the browser runs on its own; its callbacks
// only mark the request, and the frame's input step hands replies out in the order they were asked,
// as the native client does. A page cannot wait for the network, so replies come when they come.
#include <emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/engine/engine.h"
#include "platform/net/http_client.h"

namespace pm {

namespace {

// What the fetch callbacks write: they see only this, never the client.
struct Fetch {
  emscripten_fetch_t* fetch = nullptr;
  size_t maxBytes = 0;
  double started = 0, timeout = 0;  // in the page's milliseconds
  bool tooLarge = false;
  bool done = false;
  HttpResult result;
};

}  // namespace

struct HttpClient::Request : Fetch {
  std::string url;
  Pending<HttpResult> pending;
};

namespace {

bool httpUrl(const std::string& url) {
  auto starts = [&](const char* p) {
    size_t n = std::strlen(p);
    if (url.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
    return true;
  };
  return starts("http://") || starts("https://");
}

Fetch* requestOf(emscripten_fetch_t* f) {
  return static_cast<Fetch*>(f->userData);
}

void onDone(emscripten_fetch_t* f) {
  Fetch* r = requestOf(f);
  if (!r) return;
  HttpResult& res = r->result;
  res.status = f->status;
  if (r->tooLarge || f->numBytes > r->maxBytes) {
    res.error = "reply larger than " + httpSizeText(r->maxBytes);
  } else if (f->status == 0 && emscripten_get_now() - r->started >= 0.99 * r->timeout) {
    // The browser tells a time-out from any other failure by nothing but the time taken; the
    // words are libcurl's, so both builds' transcripts say the same.
    res.error = "Timeout was reached";
  } else if (f->status == 0) {
    res.error = "the request failed (network error, or refused by the browser: CORS, mixed content)";
  } else if (f->status >= 400) {
    res.error = "HTTP error " + std::to_string(f->status);
  } else {
    res.body.assign(f->data, static_cast<size_t>(f->numBytes));
  }
  r->done = true;
}

void onProgress(emscripten_fetch_t* f) {
  Fetch* r = requestOf(f);
  if (r && (f->totalBytes > r->maxBytes || f->dataOffset + f->numBytes > r->maxBytes)) r->tooLarge = true;
}

}  // namespace

HttpClient::HttpClient(Engine& engine) : engine_(engine) {
  hook_ = engine_.addHook(Engine::Hook::Input, [this](double) { pump(false); });
}

HttpClient::~HttpClient() {
  engine_.removeHook(hook_);
  for (auto& r : requests_) {
    if (!r->fetch) continue;
    r->fetch->userData = nullptr;  // a late callback finds nobody
    emscripten_fetch_close(r->fetch);
  }
}

Pending<HttpResult> HttpClient::get(std::string url, size_t maxBytes) {
  engine_.transcript().emit("http", url, {{"url", url}, {"method", "GET"}});
  auto r = std::make_unique<Request>();
  r->url = std::move(url);
  r->maxBytes = maxBytes;
  Pending<HttpResult> pending = r->pending;
  if (!httpUrl(r->url)) {
    const std::string error = "unsupported protocol: only http and https are fetched";
    engine_.transcript().emit("http-reply", r->url, {{"url", r->url}, {"status", 0}, {"error", error}});
    pending.complete(HttpResult{error, 0, {}});
    return pending;
  }
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = static_cast<unsigned long>(std::max(1.0, requestTimeout_ * 1000));
  r->started = emscripten_get_now();
  r->timeout = static_cast<double>(attr.timeoutMSecs);
  attr.onsuccess = onDone;
  attr.onerror = onDone;
  attr.onprogress = onProgress;
  attr.userData = static_cast<Fetch*>(r.get());
  r->fetch = emscripten_fetch(&attr, r->url.c_str());
  requests_.push_back(std::move(r));
  return pending;
}

void HttpClient::pump(bool) {
  for (auto& r : requests_) {
    // Too large while still arriving: stop it now rather than hold the whole reply.
    if (!r->done && r->tooLarge && r->fetch) {
      r->result.status = r->fetch->status;
      r->fetch->userData = nullptr;
      emscripten_fetch_close(r->fetch);
      r->fetch = nullptr;
      r->result.error = "reply larger than " + httpSizeText(r->maxBytes);
      r->done = true;
    }
  }
  // Replies go out in the order the requests were made.
  while (!requests_.empty() && requests_.front()->done) {
    std::unique_ptr<Request> r = std::move(requests_.front());
    requests_.erase(requests_.begin());
    if (r->fetch) emscripten_fetch_close(r->fetch);
    if (!r->result.ok()) r->result.body.clear();
    const HttpResult& res = r->result;
    engine_.transcript().emit(
        "http-reply", r->url,
        {{"url", r->url}, {"status", res.status}, {"error", res.error}, {"bytes", res.body.size()}});
    r->pending.complete(std::move(r->result));
  }
}

}  // namespace pm
