// Test helper: a component that writes every engine step it receives into a journal, so tests
// assert the lifecycle order instead of assuming it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace pm::test {

struct Journal {
  std::vector<std::string> events;
  void add(std::string e) { events.push_back(std::move(e)); }
  std::vector<std::string> take() { return std::exchange(events, {}); }
};

class Recorder : public Component {
  PM_COMPONENT(Recorder)
 public:
  Recorder(Journal& journal, std::string label) : journal_(journal), label_(std::move(label)) {}

  void Awake() override { note("Awake"); }
  void OnEnable() override { note("OnEnable"); }
  void Start() override { note("Start"); }
  void FixedUpdate() override { note("FixedUpdate"); }
  void Update() override {
    note("Update");
    if (onUpdate) onUpdate();
  }
  void OnDisable() override { note("OnDisable"); }
  void OnDestroy() override { note("OnDestroy"); }
  void OnTriggerEnter(const Contact& c) override { note("TriggerEnter:" + c.other->name()); }
  void OnCollisionEnter(const Collision& c) override { note("Collision:" + c.other->name()); }

  void Ping() { note("Ping"); }
  void Say(std::string text) { note("Say:" + text); }
  void Count(int n) { note("Count:" + std::to_string(n)); }
  void Fail() { throw SceneError("deliberate failure"); }

  std::function<void()> onUpdate;
  bool quietFrames = false;  // leave Update and FixedUpdate out of the journal

 private:
  void note(const std::string& what) {
    if (quietFrames && (what == "Update" || what == "FixedUpdate")) return;
    journal_.add(label_ + "." + what);
  }
  Journal& journal_;
  std::string label_;
};

}  // namespace pm::test
