/*
 * Counts run events and broadcasts them as JSON stamped with frame and clocks. Transcript::emit is
 * the hub: log lines, errors, the quit request and accepted links all pass through it to the
 * sinks. App reports a link it refuses or cannot start through ErrorChannel. The host message
 * queue stands apart: post() fills it under a mutex, take() empties it in one go, and refusals and
 * drops are held until asked for.
 */
#include "platform/engine/services.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iostream>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/engine/engine.h"

extern char** environ;

namespace pm {

namespace {
constexpr size_t kKeptLines = 10000;
// An error line says what went wrong and where; past this it only repeats what a host sent.
constexpr size_t kMaxLine = 1000;

// Control characters in a line of the error channel would split or garble it.
std::string printable(std::string_view text) {
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned char c : text) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c < 0x20 || c == 0x7f) {
      // Two hex digits, high nibble first: 0x1b becomes \x1b. Bytes from 0x80 up pass unchanged,
      // so UTF-8 text survives.
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// Six decimals: one 1/60 s step reads 0.016667.
double rounded(double seconds) {
  return std::round(seconds * 1e6) / 1e6;
}

void keep(std::deque<std::string>& lines, std::string line) {
  lines.push_back(std::move(line));
  if (lines.size() > kKeptLines) lines.pop_front();
}
}  // namespace

// ---- transcript

int Transcript::addSink(Sink sink) {
  sinks_.emplace_back(nextToken_, std::move(sink));
  return nextToken_++;
}

void Transcript::removeSink(int token) {
  std::erase_if(sinks_, [&](const auto& s) { return s.first == token; });
}

void Transcript::emit(std::string_view kind, std::string_view name) {
  emit(kind, name, nlohmann::json::object());
}

void Transcript::emit(std::string_view kind, std::string_view name, const nlohmann::json& fields) {
  std::string k(kind);
  // Counted before the sink check, so count() answers even when nobody listens.
  ++byKind_[k];
  ++byName_[{k, std::string(name)}];
  if (sinks_.empty()) return;
  nlohmann::json event = {{"frame", engine_.frameCount()},
                          {"real", rounded(engine_.realTime())},
                          {"game", rounded(engine_.time())},
                          {"kind", k}};
  if (fields.is_object()) {
    // A field named like a stamp, such as "frame", replaces it. The name argument reaches sinks
    // only if the caller also puts it in the fields.
    for (auto& [key, value] : fields.items()) event[key] = value;
  }
  // Runs over a copy, so a sink may add or remove sinks while it is called; one removed midway
  // still gets this event.
  for (auto& [token, sink] : std::vector<std::pair<int, Sink>>(sinks_)) sink(event);
}

int Transcript::count(std::string_view kind) const {
  auto it = byKind_.find(kind);
  return it == byKind_.end() ? 0 : it->second;
}

int Transcript::count(std::string_view kind, std::string_view name) const {
  auto it = byName_.find({std::string(kind), std::string(name)});
  return it == byName_.end() ? 0 : it->second;
}

// ---- log and errors

void Log::write(std::string_view line) {
  if (!enabled_) return;
  keep(lines_, std::string(line));
  // The line doubles as the event name, so count("log", line) also counts repeats that have since
  // dropped out of the kept lines.
  transcript_.emit("log", line, {{"text", line}});
  if (echo_) std::cerr << line << '\n';
}

bool Log::contains(std::string_view line) const {
  return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

void ErrorChannel::sceneError(std::string_view where, std::string_view what) {
  ++sceneErrors_;
  add("scene error in " + std::string(where) + ": " + std::string(what), true);
}

void ErrorChannel::engineFault(std::string_view where, std::string_view what) {
  ++engineFaults_;
  add("engine fault in " + std::string(where) + ": " + std::string(what), false);
}

void ErrorChannel::problem(std::string_view text) {
  add(std::string(text), false);
}

void ErrorChannel::add(std::string line, bool scene) {
  if (line.size() > kMaxLine) {
    const size_t full = line.size();
    // A cut by bytes can split a UTF-8 character, so trailing continuation bytes (10xxxxxx) go
    // first, then their lead byte. A complete multi-byte character ending at the cut goes too. The
    // suffix comes on top of kMaxLine.
    line.resize(kMaxLine);
    while (!line.empty() && (static_cast<unsigned char>(line.back()) & 0xc0) == 0x80) line.pop_back();
    if (!line.empty() && static_cast<unsigned char>(line.back()) >= 0xc0)
      line.pop_back();  // no half character
    line += "... (" + std::to_string(full) + " bytes)";
  }
  transcript_.emit("error", line, {{"text", line}, {"scene", scene}});
  if (echo_) std::cerr << "error: " << line << '\n';
  keep(lines_, std::move(line));
}

// ---- app

void App::quit() {
  quit_ = true;
  transcript_.emit("quit", "", {});
}

bool App::openURL(std::string_view url) {
  std::string lower(url.substr(0, 8));
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  bool web = lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
  bool clean = std::none_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
  if (!web || !clean) {
    errors_.problem("refused to open link \"" + printable(url) + "\": only http and https links are opened");
    return false;
  }
  // Recorded even when openLinks_ is off, in which case the call still returns true.
  urls_.emplace_back(url);
  transcript_.emit("url", url, {{"url", url}});
  if (openLinks_) {
#ifdef __EMSCRIPTEN__
    // The browser opens it in a new tab; the link goes over as a string, never as script.
    std::string arg(url);
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, arg.c_str());
    return true;
#else
    // Started directly, never through a shell, so the link cannot become a command.
    std::string arg(url);
    char prog[] = "xdg-open";
    char* argv[] = {prog, arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, prog, nullptr, nullptr, argv, environ) != 0) {
      errors_.problem("could not start xdg-open to open a link");
      return false;
    }
    // WNOHANG collects children that have already ended, without blocking; one still running is
    // left for a later call.
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
#endif
  }
  return true;
}

// ---- host messages

bool HostMessageQueue::post(HostMessage m) {
  const bool tooLong =
      m.object.size() > kMaxName || m.operation.size() > kMaxName || m.text.size() > kMaxText;
  const size_t bytes = m.object.size() + m.operation.size() + m.text.size();
  std::lock_guard lock(mutex_);
  if (tooLong) {
    // Only the first refusal since the last takeRefused() is described; later ones are just
    // counted and build no string.
    if (refused_.count++ == 0)
      refused_.first = "object \"" + printable(std::string_view(m.object).substr(0, kShownBytes)) + "\" (" +
                       std::to_string(m.object.size()) + " bytes), operation \"" +
                       printable(std::string_view(m.operation).substr(0, kShownBytes)) + "\" (" +
                       std::to_string(m.operation.size()) + " bytes), text of " +
                       std::to_string(m.text.size()) + " bytes";
    return false;
  }
  if (queue_.size() >= kCapacity || bytes_ + bytes > kMaxBytes) {
    ++dropped_;
    return false;
  }
  bytes_ += bytes;
  queue_.push_back(std::move(m));
  return true;
}

HostMessageQueue::Refused HostMessageQueue::takeRefused() {
  std::lock_guard lock(mutex_);
  return std::exchange(refused_, {});
}

bool HostMessageQueue::startedDropping() {
  std::lock_guard lock(mutex_);
  // The inner exchange reads and clears the drop count, the outer one stores whether there were
  // any. The result is true only when dropping begins: from a quiet start, 3, 2, 0 and 1 drops
  // before successive calls give true, false, false, true.
  const bool was = std::exchange(dropping_, std::exchange(dropped_, 0) > 0);
  return dropping_ && !was;
}

std::vector<HostMessage> HostMessageQueue::take() {
  std::lock_guard lock(mutex_);
  std::vector<HostMessage> out;
  out.swap(queue_);
  // The byte total must fall with the queue, or post() would go on dropping messages for space
  // already freed.
  bytes_ = 0;
  return out;
}

}  // namespace pm
