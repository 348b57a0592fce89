#include "platform/net/http_client.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/engine/engine.h"

namespace pm {

struct HttpClient::Request {
  CURL* easy = nullptr;
  std::string url;
  std::string at;  // where the request is now, after any redirects
  int redirects = 0;
  char curlError[CURL_ERROR_SIZE] = {};
  size_t maxBytes = 0;
  bool tooLarge = false;
  bool done = false;
  HttpResult result;
  Pending<HttpResult> pending;
};

namespace {

void initCurl() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Redirects keep the origin that was asked (scheme, host and port), and only a few deep: a server
// must not send the request, its path and its user id on to someone else, nor from https to http.
constexpr int kMaxRedirects = 3;

std::string urlPart(const std::string& url, CURLUPart part, unsigned flags = 0) {
  std::string out;
  if (CURLU* u = curl_url()) {
    char* text = nullptr;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(u, part, &text, flags) == CURLUE_OK) {
      out = text;
      for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    curl_free(text);
    curl_url_cleanup(u);
  }
  return out;
}

// "scheme://host:port", the port spelled out even where the URL leaves it to the scheme.
std::string origin(const std::string& url) {
  return urlPart(url, CURLUPART_SCHEME) + "://" + urlPart(url, CURLUPART_HOST) + ":" +
         urlPart(url, CURLUPART_PORT, CURLU_DEFAULT_PORT);
}

bool isRedirect(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

long milliseconds(double seconds) {
  return std::max(1L, std::lround(seconds * 1000.0));
}

}  // namespace

HttpClient::HttpClient(Engine& engine) : engine_(engine) {
  initCurl();
  multi_ = curl_multi_init();
  if (!multi_) throw SceneError("could not set up the HTTP client");
  hook_ = engine_.addHook(Engine::Hook::Input, [this](double) { pump(engine_.config().headless); });
}

HttpClient::~HttpClient() {
  engine_.removeHook(hook_);
  for (auto& r : requests_) {
    if (r->easy) {
      curl_multi_remove_handle(multi_, r->easy);
      curl_easy_cleanup(r->easy);
    }
  }
  requests_.clear();
  curl_multi_cleanup(multi_);
}

Pending<HttpResult> HttpClient::get(std::string url, size_t maxBytes) {
  engine_.transcript().emit("http", url, {{"url", url}, {"method", "GET"}});
  auto r = std::make_unique<Request>();
  r->url = std::move(url);
  r->at = r->url;
  r->maxBytes = maxBytes;
  Pending<HttpResult> pending = r->pending;

  auto fail = [&](const std::string& error) {
    if (r->easy) curl_easy_cleanup(r->easy);
    HttpResult result;
    result.error = error;
    engine_.transcript().emit("http-reply", r->url, {{"url", r->url}, {"status", 0}, {"error", error}});
    pending.complete(std::move(result));
    return pending;
  };
  r->easy = curl_easy_init();
  if (!r->easy) return fail("could not start the request");

  auto onBody = +[](char* data, size_t size, size_t count, void* user) -> size_t {
    auto* req = static_cast<Request*>(user);
    size_t n = size * count;
    if (n > req->maxBytes - req->result.body.size()) {
      req->tooLarge = true;
      return 0;  // aborts the transfer
    }
    req->result.body.append(data, n);
    return n;
  };
  CURL* e = r->easy;
  curl_easy_setopt(e, CURLOPT_URL, r->url.c_str());
  // Links come from outside (a campaign reply names the icon): never let one reach a file or
  // another protocol, not even through a redirect.
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  // Redirects are followed here, in finish(), where their target can be checked first.
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, r->curlError);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, milliseconds(connectTimeout_));
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, milliseconds(requestTimeout_));
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  // Refuses a declared length over the cap before any of it is read; the write callback catches
  // replies that do not declare one.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, static_cast<void*>(r.get()));
  curl_easy_setopt(e, CURLOPT_PRIVATE, static_cast<void*>(r.get()));
  if (curl_multi_add_handle(multi_, e) != CURLM_OK) return fail("could not start the request");
  requests_.push_back(std::move(r));
  return pending;
}

void HttpClient::pump(bool untilDone) {
  if (requests_.empty()) return;
  for (;;) {
    int running = 0;
    curl_multi_perform(multi_, &running);
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(multi_, &left)) {
      if (m->msg != CURLMSG_DONE) continue;
      // The message dies with its handle: read it first.
      CURL* easy = m->easy_handle;
      CURLcode code = m->data.result;
      char* user = nullptr;
      curl_easy_getinfo(easy, CURLINFO_PRIVATE, &user);
      finish(*reinterpret_cast<Request*>(user), code);
    }
    bool allDone = std::all_of(requests_.begin(), requests_.end(), [](const auto& r) { return r->done; });
    if (!untilDone || allDone) break;
    // Every request has a time-out, so this ends.
    curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
  }
  // Replies are handed out in the order the requests were made, whatever order they came in.
  std::vector<std::unique_ptr<Request>> finished;
  for (auto& r : requests_) {
    if (r->done) finished.push_back(std::move(r));
  }
  std::erase(requests_, nullptr);
  for (auto& r : finished) {
    const HttpResult& res = r->result;
    engine_.transcript().emit(
        "http-reply", r->url,
        {{"url", r->url}, {"status", res.status}, {"error", res.error}, {"bytes", res.body.size()}});
    r->pending.complete(std::move(r->result));
  }
}

std::string HttpClient::followRedirect(Request& r) {
  char* next = nullptr;
  curl_easy_getinfo(r.easy, CURLINFO_REDIRECT_URL, &next);
  if (!next || !*next) return "";  // a redirect status without a Location: the reply as it is
  const std::string to = next;
  const std::string scheme = urlPart(to, CURLUPART_SCHEME);
  if (scheme != "http" && scheme != "https")
    return "redirect to " + to + " refused: only http and https are fetched";
  if (origin(to) != origin(r.url)) return "redirect to " + to + " refused: it leaves " + origin(r.url);
  if (++r.redirects > kMaxRedirects) return "more than " + std::to_string(kMaxRedirects) + " redirects";
  curl_multi_remove_handle(multi_, r.easy);
  r.at = to;
  r.result = {};
  r.curlError[0] = '\0';
  curl_easy_setopt(r.easy, CURLOPT_URL, r.at.c_str());
  if (curl_multi_add_handle(multi_, r.easy) != CURLM_OK) return "could not follow the redirect";
  return "following";
}

void HttpClient::finish(Request& r, CURLcode code) {
  HttpResult& res = r.result;
  curl_easy_getinfo(r.easy, CURLINFO_RESPONSE_CODE, &res.status);
  std::string refusedRedirect;
  if (code == CURLE_OK && !r.tooLarge && isRedirect(res.status)) {
    refusedRedirect = followRedirect(r);
    if (refusedRedirect == "following") return;
  }
  const std::string detail = r.curlError;
  if (!refusedRedirect.empty()) {
    res.error = refusedRedirect;
  } else if (r.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    res.error = "reply larger than " + httpSizeText(r.maxBytes);
  } else if (code == CURLE_UNSUPPORTED_PROTOCOL && detail.find("not supported") != std::string::npos) {
    res.error = "unsupported protocol: only http and https are fetched";
  } else if (code == CURLE_UNSUPPORTED_PROTOCOL || code == CURLE_WEIRD_SERVER_REPLY) {
    // What curl calls an unsupported protocol here is a reply that is not HTTP at all.
    res.error = "malformed reply from the server" + (detail.empty() ? "" : ": " + detail);
  } else if (code != CURLE_OK) {
    res.error = curl_easy_strerror(code);
  } else if (res.status >= 400) {
    res.error = "HTTP error " + std::to_string(res.status);
  }
  if (!res.ok()) res.body.clear();
  curl_multi_remove_handle(multi_, r.easy);
  curl_easy_cleanup(r.easy);
  r.easy = nullptr;
  r.done = true;
}

}  // namespace pm
