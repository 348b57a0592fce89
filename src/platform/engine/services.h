// Engine services the game reaches through the engine: the log with its switch, the error
// channel, the transcript of observable events, the app (quit, links, package id, screen sleep)
// and the queue of messages from the host activity.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json_fwd.hpp>  // the JSON library itself only where events are made or read
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pm {

class Engine;

// Every observable event of a run (log lines, errors, scene loads, time-scale changes, setting
// writes, quits, links, and the events later layers add), counted by kind and name and handed to
// sinks (the scenario runner prints them as JSON lines).
class Transcript {
 public:
  using Sink = std::function<void(const nlohmann::json&)>;
  explicit Transcript(const Engine& engine) : engine_(engine) {}

  int addSink(Sink sink);
  void removeSink(int token);
  // `name` is what `expect count KIND NAME` matches: a log text, a setting key, a scene name...
  void emit(std::string_view kind, std::string_view name);
  void emit(std::string_view kind, std::string_view name, const nlohmann::json& fields);  // an object
  int count(std::string_view kind) const;
  int count(std::string_view kind, std::string_view name) const;

 private:
  const Engine& engine_;
  std::vector<std::pair<int, Sink>> sinks_;
  int nextToken_ = 1;
  std::map<std::string, int, std::less<>> byKind_;
  std::map<std::pair<std::string, std::string>, int> byName_;
};

// Plain log lines with a global on/off switch. Tests read the recent lines.
class Log {
 public:
  explicit Log(Transcript& t) : transcript_(t) {}
  void write(std::string_view line);
  void setEnabled(bool on) { enabled_ = on; }
  bool enabled() const { return enabled_; }
  void setEcho(bool on) { echo_ = on; }
  const std::deque<std::string>& lines() const { return lines_; }
  bool contains(std::string_view line) const;

 private:
  Transcript& transcript_;
  bool enabled_ = true;
  bool echo_ = false;
  std::deque<std::string> lines_;
};

// The error channel: scene errors, engine faults and other problems. The log switch does not
// silence it.
class ErrorChannel {
 public:
  explicit ErrorChannel(Transcript& t) : transcript_(t) {}
  void sceneError(std::string_view where, std::string_view what);
  void engineFault(std::string_view where, std::string_view what);  // a broken engine invariant
  void problem(std::string_view text);  // an error that is not a scene error (bad file, refused link...)
  int sceneErrorCount() const { return sceneErrors_; }
  int engineFaultCount() const { return engineFaults_; }
  const std::deque<std::string>& lines() const { return lines_; }
  void setEcho(bool on) { echo_ = on; }

 private:
  void add(std::string line, bool scene);
  Transcript& transcript_;
  int sceneErrors_ = 0;
  int engineFaults_ = 0;
  bool echo_ = false;
  std::deque<std::string> lines_;
};

// The app: quit, open a link, the package identifier and the screen sleep time-out.
class App {
 public:
  App(Transcript& t, ErrorChannel& errors, std::string packageId, bool openLinks)
      : transcript_(t), errors_(errors), packageId_(std::move(packageId)), openLinks_(openLinks) {}

  void quit();
  bool quitRequested() const { return quit_; }
  // Opens http and https links in the browser, started without a shell; other schemes are refused.
  // In headless runs the link is only recorded. Returns whether the link was accepted.
  bool openURL(std::string_view url);
  const std::vector<std::string>& openedUrls() const { return urls_; }
  const std::string& packageIdentifier() const { return packageId_; }
  void setSleepTimeout(int value) { sleepTimeout_ = value; }
  int sleepTimeout() const { return sleepTimeout_; }

 private:
  Transcript& transcript_;
  ErrorChannel& errors_;
  std::string packageId_;
  bool openLinks_;
  bool quit_ = false;
  int sleepTimeout_ = -2;  // the platform's "system setting"
  std::vector<std::string> urls_;
};

// Messages from the host activity, posted from any thread, delivered on the main thread.
struct HostMessage {
  std::string object;
  std::string operation;
  std::string text;
};

// Bounded in number and in bytes: a host that floods it (from threads the game does not control)
// loses its newest messages instead of growing the game's memory without end. A message whose
// names or text are longer than any the game uses is refused outright.
class HostMessageQueue {
 public:
  static constexpr size_t kCapacity = 4096;     // a frame normally carries one or two
  static constexpr size_t kMaxBytes = 4 << 20;  // all waiting messages together
  static constexpr size_t kMaxText = 64 << 10;  // one message's text
  static constexpr size_t kMaxName = 256;       // its object's and its operation's names
  static constexpr size_t kShownBytes = 40;     // of a refused message, in the error line

  bool post(HostMessage m);  // false when `m` was dropped (the queue is full) or refused (too long)
  std::vector<HostMessage> take();
  // True once per flood: when messages were dropped since the last call and none just before.
  bool startedDropping();
  // Messages refused as too long since the last call, and what the first of them began with.
  struct Refused {
    size_t count = 0;
    std::string first;
  };
  Refused takeRefused();

 private:
  std::mutex mutex_;
  std::vector<HostMessage> queue_;
  size_t bytes_ = 0;
  size_t dropped_ = 0;
  bool dropping_ = false;
  Refused refused_;
};

}  // namespace pm
