/*
 * Runs a scenario against the engine and reports how it went through an exit code: 0 for success,
 * 1 for a failed expectation or an engine fault, 2 for a scenario that cannot be read or carried
 * out. The text is parsed, then all its lines are checked against the registered commands, and
 * only then are they run in order, stopping at the first problem. Commands and expectations live
 * in two tables that map a name to its argument limits, a check and an action. Actions stop the
 * run by throwing. Meanwhile the engine's transcript is written to the output stream, one JSON
 * entry per line.
 */
#include "platform/scenario/scenario_runner.h"

#include <cctype>
#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "platform/engine/engine.h"
#include "platform/engine/parse_number.h"
#include "platform/render/draw_list.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace pm {

namespace {
constexpr double kMaxWaitSeconds = 86400;  // a day of frames; more would overflow the frame count
constexpr std::uintmax_t kMaxScenarioBytes = 16 << 20;

std::string dump(const nlohmann::json& j) {
  // An indent of -1 keeps an entry on one line. Text that is not valid UTF-8 gets replacement
  // characters; by default the library would throw and end the run.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

nlohmann::json vec(Vec3 v) {
  return nlohmann::json::array({v.x, v.y, v.z});
}

// A command's arguments must fit its arity; checks are run on the whole file before it runs.
std::string needNumbers(const ScenarioRunner::Args& a, size_t from, size_t to) {
  // Checks words `from` up to but not including `to`. As with the other checks, an empty string
  // means the arguments are fine and anything else is the error shown.
  for (size_t i = from; i < to && i < a.size(); ++i) {
    if (!ScenarioRunner::number(a[i].text)) return "\"" + a[i].text + "\" is not a number";
  }
  return {};
}

std::string needFlag(const ScenarioWord& w) {
  return (w.text == "true" || w.text == "false") ? std::string() : "\"" + w.text + "\" is not true or false";
}
}  // namespace

ScenarioRunner::ScenarioRunner(Engine& engine, std::ostream& out, std::ostream& err)
    : engine_(engine), out_(out), err_(err) {
  // The sink holds `this` and writes through `out_`, so the stream must outlive the runner, and
  // the destructor has to take the sink away again.
  sink_ = engine_.transcript().addSink([this](const nlohmann::json& e) { out_ << dump(e) << '\n'; });
  // The default delivery, used until `setContactDelivery` puts another in its place. It names the
  // two objects but leaves the second field of the contact empty.
  contacts_ = [this](GameObject& a, GameObject& b, std::optional<TriggerPhase> phase, float speed) {
    if (phase) {
      // Both sides are told, each with the other object and that object's position.
      engine_.deliverTrigger(a, *phase, Contact{b.ref(), {}, b.position()});
      engine_.deliverTrigger(b, *phase, Contact{a.ref(), {}, a.position()});
      return;
    }
    Vec3 dir = (b.position() - a.position()).normalized();
    // A true direction has length 1. One under a half gives no way to go, so forward stands in and
    // the collision still has the speed asked for.
    if (dir.length() < 0.5f) dir = Vec3::forward();
    Vec3 mid = (a.position() + b.position()) * 0.5f;
    // The two objects get opposite velocities: with A to B along x and a speed of 5, A is told 5
    // and B is told -5, both at the midpoint.
    engine_.deliverCollision(a, Collision{b.ref(), {}, mid, dir * speed});
    engine_.deliverCollision(b, Collision{a.ref(), {}, mid, -dir * speed});
  };
  addBuiltins();
  addExpectations();
  addScreenCommands();
}

ScenarioRunner::~ScenarioRunner() {
  engine_.transcript().removeSink(sink_);
}

void ScenarioRunner::addCommand(std::string name, Command command) {
  // A later registration under the same name replaces the earlier one, built-in commands included.
  // Register before `runText`, which looks names up before it runs anything.
  commands_[std::move(name)] = std::move(command);
}

void ScenarioRunner::addExpectation(std::string name, Command command) {
  expectations_[std::move(name)] = std::move(command);
}

std::optional<double> ScenarioRunner::number(std::string_view word) {
  return parseDecimal(word);
}

std::optional<long long> ScenarioRunner::integer(std::string_view word) {
  long long v = 0;
  // The whole word has to be used up, so "12x", "1.5", "+5" and an empty word give nothing, as
  // does a number beyond 64 bits.
  auto [p, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
  if (ec != std::errc() || p != word.data() + word.size()) return std::nullopt;
  return v;
}

// For a scenario that asks for something that does not exist; `runText` turns it into exit code 2.
void ScenarioRunner::bad(const std::string& message) const {
  throw Bad{message};
}
// For a game that is not in the state the scenario needs; `runText` turns it into exit code 1.
void ScenarioRunner::failed(const std::string& message) const {
  throw Failed{message};
}

// Finds objects by the last name in the path, then looks for the names before it among the
// ancestors. Parents in between may be left out: "Menu/Play" finds a Play inside a Panel inside
// Menu. Matches keep the engine's order, and inactive objects are not filtered out.
std::vector<ObjRef> ScenarioRunner::matches(std::string_view path) const {
  std::vector<std::string_view> parts;
  for (size_t start = 0;;) {
    size_t slash = path.find('/', start);
    parts.push_back(
        path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  std::vector<ObjRef> out;
  for (const ObjRef& ref : engine_.allObjects()) {
    GameObject& g = *ref;
    // The last name must be the object's own; comparing it first avoids the walk up the tree for
    // the rest.
    if (g.name() != parts.back()) continue;
    // The other names must appear among the ancestors, nearest first, in order.
    size_t want = parts.size() - 1;
    // `want` counts the names still to be found and drops as the walk climbs. An object matches
    // only if it reaches 0 before the root is passed.
    for (GameObject* a = g.parent().get(); a && want > 0; a = a->parent().get()) {
      if (a->name() == parts[want - 1]) --want;
    }
    if (want == 0) out.push_back(ref);
  }
  return out;
}

// Takes the first match whether active or not, so that `show` and the active and inactive
// expectations can look at objects that are switched off.
ObjRef ScenarioRunner::first(std::string_view path) const {
  auto m = matches(path);
  if (m.empty()) bad("no object for path \"" + std::string(path) + "\"");
  return m.front();
}

// Tells two cases apart: a path that matches nothing is a mistake in the scenario, while one that
// matches only inactive objects is a failure of the game.
ObjRef ScenarioRunner::firstActive(std::string_view path) const {
  auto m = matches(path);
  if (m.empty()) bad("no object for path \"" + std::string(path) + "\"");
  for (const ObjRef& r : m) {
    if (r->activeInHierarchy()) return r;
  }
  failed("no active object for path \"" + std::string(path) + "\"");
}

void ScenarioRunner::expectation(bool ok, const std::string& what, const std::string& seen) {
  // The entry goes out before the throw, so a failed check is in the transcript as well, with what
  // was seen.
  engine_.transcript().emit(
      "expect", what, {{"line", current_ ? current_->line : 0}, {"check", what}, {"ok", ok}, {"seen", seen}});
  if (!ok) failed("expected " + what + ", saw " + seen);
}

void ScenarioRunner::frames(long long n) {
  // Runs frames of one fixed length, so the engine's time moves by the count of frames and not by
  // the wall clock.
  for (long long i = 0; i < n; ++i) engine_.runFrame(Engine::kHeadlessFrame);
}

namespace {
std::string noCheck(const ScenarioRunner::Args&) {
  return {};
}
}  // namespace

void ScenarioRunner::addBuiltins() {
  addSettingCommands();
  addTimeCommands();
  addObjectCommands();
  addContactCommands();
  addReportCommands();
}

// setting, clear-settings
void ScenarioRunner::addSettingCommands() {
  // The range is checked before the run so that the narrowing cast below keeps the value. The
  // action can read the number without testing it, as no command runs before its check has passed.
  addCommand("setting", {2, 2,
                         [](const Args& a) {
                           auto v = integer(a[1].text);
                           return (v && *v >= INT32_MIN && *v <= INT32_MAX)
                                      ? std::string()
                                      : "\"" + a[1].text + "\" is not a 32-bit integer";
                         },
                         [this](const Args& a) {
                           engine_.settings().setInt(a[0].text, static_cast<int32_t>(*integer(a[1].text)));
                         }});
  addCommand("clear-settings", {0, 0, noCheck, [this](const Args&) { engine_.settings().eraseAll(); }});
}

// start, load, wait, sleep, frames
void ScenarioRunner::addTimeCommands() {
  addCommand("start", {0, 0, noCheck, [this](const Args&) {
                         // Whether there are scenes is looked up when the command runs, not during
                         // the check of the file.
                         if (engine_.sceneCount() == 0) bad("the build has no scenes");
                         engine_.loadSceneNow(0);
                         // One frame runs at once, so the next command meets a scene that has had
                         // its first update.
                         frames(1);
                       }});
  addCommand("load", {1, 1, noCheck, [this](const Args& a) {
                        if (!engine_.hasScene(a[0].text)) bad("no scene named \"" + a[0].text + "\"");
                        engine_.loadScene(a[0].text);
                      }});
  addCommand("wait", {1, 1,
                      [](const Args& a) {
                        auto v = number(a[0].text);
                        return (v && *v >= 0 && *v <= kMaxWaitSeconds)
                                   ? std::string()
                                   : "\"" + a[0].text + "\" is not 0 to 86400 seconds";
                      },
                      [this](const Args& a) { frames(std::llround(*number(a[0].text) * 60.0)); }});
  // Waits on the wall clock without running frames: for hosts outside the engine's clocks (a Java
  // host answers on its own threads).
  addCommand("sleep", {1, 1,
                       [](const Args& a) {
                         auto v = number(a[0].text);
                         return (v && *v >= 0 && *v <= 60) ? std::string()
                                                           : "\"" + a[0].text + "\" is not 0 to 60 seconds";
                       },
                       [](const Args& a) {
                         std::this_thread::sleep_for(std::chrono::duration<double>(*number(a[0].text)));
                       }});
  addCommand("frames", {1, 1,
                        [](const Args& a) {
                          auto v = integer(a[0].text);
                          // The same limit as `wait`, counted in frames: 86400 * 60 = 5184000.
                          return (v && *v >= 0 && *v <= kMaxWaitSeconds * 60)
                                     ? std::string()
                                     : "\"" + a[0].text + "\" is not a frame count";
                        },
                        [this](const Args& a) { frames(*integer(a[0].text)); }});
}

// press, call, message, set-active, place, spawn
void ScenarioRunner::addObjectCommands() {
  addCommand("press", {1, 1, noCheck, [this](const Args& a) {
                         // A press needs an active object with an enabled, interactable button
                         // that takes the click. Where one of these is lacking on an object that
                         // exists, the game has failed, not the scenario.
                         ObjRef obj = firstActive(a[0].text);
                         Ref<Button> button = obj->getComponent<Button>();
                         if (!button) failed("\"" + a[0].text + "\" has no button");
                         if (!button->enabled() || !button->interactable)
                           failed("button \"" + a[0].text + "\" is not interactable");
                         if (!button->click()) failed("button \"" + a[0].text + "\" did not take the click");
                       }});
  addCommand("call", {2, 3, noCheck, [this](const Args& a) {
                        Component* target = nullptr;
                        // Takes the first component of the class that sits on an active object and
                        // that the engine still finds by its id.
                        for (Component* c : engine_.allComponents()) {
                          if (c->classInfo().isA(a[0].text) && c->gameObject().activeInHierarchy() &&
                              engine_.componentAt(c->id())) {
                            target = c;
                            break;
                          }
                        }
                        if (!target) bad("no component of class " + a[0].text + " on an active object");
                        // Asked before the call so that a misspelt operation is reported as a
                        // mistake in the scenario.
                        if (!target->classInfo().find(a[1].text))
                          bad(a[0].text + " has no operation " + a[1].text);
                        std::vector<Value> args;
                        if (a.size() == 3) {
                          const ScenarioWord& w = a[2];
                          // The argument's type follows from how it is written: 5 goes as an
                          // integer, true as a boolean, and everything else as text, 1.5 included.
                          // Quotes force text, so "5" and "true" in quotes arrive as strings.
                          if (!w.quoted && integer(w.text)) {
                            args.emplace_back(static_cast<int64_t>(*integer(w.text)));
                          } else if (!w.quoted && (w.text == "true" || w.text == "false")) {
                            args.emplace_back(w.text == "true");
                          } else {
                            args.emplace_back(w.text);
                          }
                        }
                        engine_.guarded(*target, a[1].text, [&] { engine_.call(*target, a[1].text, args); });
                      }});
  addCommand("message", {3, 3, noCheck, [this](const Args& a) {
                           engine_.hostMessages().post({a[0].text, a[1].text, a[2].text});
                         }});
  addCommand("set-active", {2, 2, [](const Args& a) { return needFlag(a[1]); },
                            [this](const Args& a) {
                              bool on = a[1].text == "true";
                              // Uses all matches and not `firstActive`, since the object to switch
                              // on is usually inactive.
                              auto m = matches(a[0].text);
                              if (m.empty()) bad("no object for path \"" + a[0].text + "\"");
                              // Switching on wants one that is off, switching off one that is on.
                              ObjRef pick = m.front();
                              for (const ObjRef& r : m) {
                                // When several objects share a path, repeated commands work
                                // through them one by one. If none fits, the first match is set
                                // again, which is no error.
                                if (on ? !r->activeSelf() : r->activeInHierarchy()) {
                                  pick = r;
                                  break;
                                }
                              }
                              pick->setActive(on);
                            }});
  addCommand("place", {4, 4, [](const Args& a) { return needNumbers(a, 1, 4); },
                       [this](const Args& a) {
                         // Moves the object directly; no frame runs until a later command asks for
                         // one.
                         firstActive(a[0].text)->setPosition({static_cast<float>(*number(a[1].text)),
                                                              static_cast<float>(*number(a[2].text)),
                                                              static_cast<float>(*number(a[3].text))});
                       }});
  addCommand("spawn", {4, 4, [](const Args& a) { return needNumbers(a, 1, 4); },
                       [this](const Args& a) {
                         // Tested first so that an unknown name ends the run as a mistake in the
                         // scenario.
                         if (!engine_.hasTemplate(a[0].text))
                           bad("no template or resource named \"" + a[0].text + "\"");
                         engine_.spawn(Template{a[0].text}, {static_cast<float>(*number(a[1].text)),
                                                             static_cast<float>(*number(a[2].text)),
                                                             static_cast<float>(*number(a[3].text))});
                       }});
}

// trigger, stay, exit, collide
void ScenarioRunner::addContactCommands() {
  // Builds the action for all four commands; an empty phase stands for a collision. The inner
  // function copies `phase`, because this one has returned long before the command runs.
  auto contact = [this](std::optional<TriggerPhase> phase) {
    return [this, phase](const Args& a) {
      ObjRef x = firstActive(a[0].text);
      ObjRef y = firstActive(a[1].text);
      // `contacts_` is read at the moment of the contact, so a delivery set after construction is
      // the one used. Only `collide` has a third word; the others pass a speed of 0.
      contacts_(*x, *y, phase, a.size() > 2 ? static_cast<float>(*number(a[2].text)) : 0.0f);
    };
  };
  addCommand("trigger", {2, 2, noCheck, contact(TriggerPhase::Enter)});
  addCommand("stay", {2, 2, noCheck, contact(TriggerPhase::Stay)});
  addCommand("exit", {2, 2, noCheck, contact(TriggerPhase::Exit)});
  addCommand("collide", {3, 3, [](const Args& a) { return needNumbers(a, 2, 3); }, contact(std::nullopt)});
}

// show, show-all, state, expect
void ScenarioRunner::addReportCommands() {
  addCommand("show", {1, 1, noCheck, [this](const Args& a) { show(*first(a[0].text), a[0].text); }});
  addCommand("show-all", {1, 1, noCheck, [this](const Args& a) {
                            // Unlike `show`, a path without a match writes nothing and is no
                            // error.
                            for (const ObjRef& g : matches(a[0].text)) show(*g, a[0].text);
                          }});
  addCommand("state", {0, 0, noCheck, [this](const Args&) {
                         nlohmann::json settings = nlohmann::json::object();
                         for (auto& [k, v] : engine_.settings().all()) settings[k] = v;
                         engine_.transcript().emit("state", "",
                                                   {{"scene", engine_.activeSceneName()},
                                                    {"timescale", engine_.timeScale()},
                                                    {"time", std::round(engine_.time() * 1e6) / 1e6},
                                                    {"settings", settings},
                                                    {"errors", engine_.errors().sceneErrorCount()}});
                       }});
  addCommand("expect", {1, 64,
                        [this](const Args& a) {
                          // Checks the expectation's own name and arguments here, so a mistake in
                          // it is found with the rest of the file before anything runs. The name
                          // is taken off first: in "expect setting coins 5" the limits apply to
                          // "coins 5".
                          auto it = expectations_.find(a[0].text);
                          if (it == expectations_.end()) return "unknown expectation \"" + a[0].text + "\"";
                          Args rest(a.begin() + 1, a.end());
                          if (rest.size() < it->second.minArgs || rest.size() > it->second.maxArgs) {
                            return "wrong number of arguments for expect " + a[0].text;
                          }
                          return it->second.check ? it->second.check(rest) : std::string();
                        },
                        [this](const Args& a) {
                          // The name is known to be there, as the check above has found it.
                          expectations_.find(a[0].text)->second.run(Args(a.begin() + 1, a.end()));
                        }});
}

void ScenarioRunner::show(const GameObject& g, const std::string& name) {
  nlohmann::json f = {{"path", objectPath(g)},
                      {"active", g.activeSelf()},
                      {"activeInHierarchy", g.activeInHierarchy()},
                      {"position", vec(g.position())}};
  // Label text and image fill and colour are written only when the object has such a component. A
  // missing key thus means there is no component, not an empty value.
  if (auto t = g.getComponent<Text>()) f["text"] = t->text();
  if (auto img = g.getComponent<Image>()) {
    f["fill"] = img->fillAmount();
    f["color"] = {img->color.r, img->color.g, img->color.b, img->color.a};
  }
  // Fields registered from outside come last, after the built-in ones are in place.
  for (const ShowFields& add : showFields_) add(g, f);
  engine_.transcript().emit("show", name, f);
}

void ScenarioRunner::addExpectations() {
  auto none = [](const Args&) { return std::string(); };
  addExpectation("scene", {1, 1, none, [this](const Args& a) {
                             expectation(engine_.activeSceneName() == a[0].text, "scene " + a[0].text,
                                         engine_.activeSceneName());
                           }});
  addExpectation("timescale", {1, 1, [](const Args& a) { return needNumbers(a, 0, 1); },
                               [this](const Args& a) {
                                 double want = *number(a[0].text);
                                 std::ostringstream seen;
                                 seen << engine_.timeScale();
                                 // Compared within a millionth, since the scale may not be held as
                                 // exactly the decimal written in the file.
                                 expectation(std::abs(engine_.timeScale() - want) < 1e-6,
                                             "timescale " + a[0].text, seen.str());
                               }});
  addExpectation("setting", {2, 2,
                             [](const Args& a) {
                               return integer(a[1].text) ? std::string()
                                                         : "\"" + a[1].text + "\" is not an integer";
                             },
                             [this](const Args& a) {
                               int32_t v = engine_.settings().getInt(a[0].text);
                               expectation(v == *integer(a[1].text), "setting " + a[0].text + " " + a[1].text,
                                           std::to_string(v));
                             }});
  addExpectation("active", {1, 1, none, [this](const Args& a) {
                              // The whole chain of parents counts: an object that is on under a
                              // parent that is off is inactive here. A path with no match ends the
                              // run with code 2, so use `absent` to test for that.
                              bool on = first(a[0].text)->activeInHierarchy();
                              expectation(on, "active " + a[0].text, on ? "active" : "inactive");
                            }});
  addExpectation("inactive", {1, 1, none, [this](const Args& a) {
                                bool on = first(a[0].text)->activeInHierarchy();
                                expectation(!on, "inactive " + a[0].text, on ? "active" : "inactive");
                              }});
  addExpectation("absent", {1, 1, none, [this](const Args& a) {
                              // Counts inactive matches too: an object that is merely switched off
                              // is not absent.
                              size_t n = matches(a[0].text).size();
                              expectation(n == 0, "absent " + a[0].text, std::to_string(n) + " object(s)");
                            }});
  addExpectation("text", {2, 2, none, [this](const Args& a) {
                            GameObject& g = *first(a[0].text);
                            Ref<Text> t = g.getComponent<Text>();
                            if (!t) failed("\"" + a[0].text + "\" has no text label");
                            // The text must match exactly, letter case and spaces included.
                            expectation(t->text() == a[1].text,
                                        "text " + a[0].text + " \"" + a[1].text + "\"",
                                        "\"" + t->text() + "\"");
                          }});
  addExpectation("count", {2, 3,
                           [](const Args& a) {
                             auto n = integer(a.back().text);
                             return (n && *n >= 0 && *n <= INT_MAX)
                                        ? std::string()
                                        : "\"" + a.back().text + "\" is not a count";
                           },
                           [this](const Args& a) {
                             int want = static_cast<int>(*integer(a.back().text));
                             // The count is the last word in both forms. With two words all
                             // entries of a kind are counted, with three only those that also
                             // match the second word.
                             int seen = a.size() == 3 ? engine_.transcript().count(a[0].text, a[1].text)
                                                      : engine_.transcript().count(a[0].text);
                             std::string what = "count " + a[0].text +
                                                (a.size() == 3 ? " \"" + a[1].text + "\"" : "") + " " +
                                                std::to_string(want);
                             expectation(seen == want, what, std::to_string(seen));
                           }});
  addExpectation("errors", {1, 1,
                            [](const Args& a) {
                              auto n = integer(a[0].text);
                              return (n && *n >= 0 && *n <= INT_MAX) ? std::string()
                                                                     : "\"" + a[0].text + "\" is not a count";
                            },
                            [this](const Args& a) {
                              // The same figure that `state` reports as "errors".
                              int seen = engine_.errors().sceneErrorCount();
                              expectation(seen == *integer(a[0].text), "errors " + a[0].text,
                                          std::to_string(seen));
                            }});
}

// Checks one line without touching the engine, giving the problem as text, or an empty string if
// there is none. The count of arguments comes first, because the commands' own checks index into
// them freely.
std::string ScenarioRunner::checkLine(const ScenarioLine& line) const {
  const std::string& name = line.words.front().text;
  auto it = commands_.find(name);
  if (it == commands_.end()) return "unknown command \"" + name + "\"";
  Args args(line.words.begin() + 1, line.words.end());
  const Command& c = it->second;
  if (args.size() < c.minArgs || args.size() > c.maxArgs) {
    return "\"" + name + "\" takes " +
           (c.minArgs == c.maxArgs ? std::to_string(c.minArgs)
                                   : std::to_string(c.minArgs) + " to " + std::to_string(c.maxArgs)) +
           " argument(s), got " + std::to_string(args.size());
  }
  // A command registered without a check is accepted on its argument count alone.
  return c.check ? c.check(args) : std::string();
}

void ScenarioRunner::runLine(const ScenarioLine& line) {
  // `expectation` reads the line number from here for its transcript entry.
  current_ = &line;
  // Relies on `checkLine` having passed for this line: the name is not tested again.
  const Command& c = commands_.find(line.words.front().text)->second;
  c.run(Args(line.words.begin() + 1, line.words.end()));
  current_ = nullptr;
}

int ScenarioRunner::runFile(const std::string& path) {
  // A device or a folder is no scenario; a pipe is (process substitution), read only up to the
  // limit, as an endless one would never finish.
  std::error_code ec;
  // With an error code given, a path that cannot be looked up does not throw; it comes back as a
  // status that is neither a file nor a pipe.
  const auto status = std::filesystem::status(path, ec);
  if (!std::filesystem::is_regular_file(status) && !std::filesystem::is_fifo(status)) {
    err_ << path << ": cannot read the scenario file: "
         << (std::filesystem::exists(status) ? "not a regular file" : "no such file") << "\n";
    return 2;
  }
  std::ifstream in(path, std::ios::binary);
  std::string text;
  char chunk[1 << 16];
  // Reads in pieces of 64 KiB until the end or just past the limit. The length is tested
  // afterwards, as a pipe's size cannot be known ahead.
  while (in && text.size() <= kMaxScenarioBytes) {
    in.read(chunk, sizeof chunk);
    // The last piece is usually short, so only the bytes really read are added.
    text.append(chunk, static_cast<size_t>(in.gcount()));
  }
  // Reaching the end also sets the stream's fail state, so a failed stream counts as an error only
  // when it is not at its end. A file that would not open is caught here as well.
  if (in.bad() || (!in && !in.eof())) {
    err_ << path << ": cannot read the scenario file\n";
    return 2;
  }
  if (text.size() > kMaxScenarioBytes) {
    err_ << path << ": a scenario file of more than 16 MiB\n";
    return 2;
  }
  return runText(text, path);
}

int ScenarioRunner::runText(std::string_view text, const std::string& fileName) {
  ScenarioParse parsed = parseScenario(text);
  if (auto* e = std::get_if<ScenarioSyntaxError>(&parsed)) {
    err_ << fileName << ":" << e->line << ": " << e->message << "\n";
    return 2;
  }
  const auto& lines = std::get<std::vector<ScenarioLine>>(parsed);
  // An empty scenario would check nothing and yet succeed, so it is refused.
  if (lines.empty()) {
    err_ << fileName << ": the scenario has no commands\n";
    return 2;
  }
  // A whole pass over the lines before the first one runs: a typo in the last line is reported at
  // once, with the engine untouched.
  for (const ScenarioLine& line : lines) {
    std::string problem = checkLine(line);
    if (!problem.empty()) {
      err_ << fileName << ":" << line.line << ": " << problem << "\n";
      return 2;
    }
  }
  for (const ScenarioLine& line : lines) {
    try {
      runLine(line);
    } catch (const Bad& b) {
      err_ << fileName << ":" << line.line << ": " << b.message << "\n";
      return 2;
    } catch (const Failed& f) {
      err_ << fileName << ":" << line.line << ": " << f.message << "\n";
      // The one failure in this loop with code 1; a scenario mistake or any other exception gives
      // 2.
      return 1;
    } catch (const std::exception& e) {
      err_ << fileName << ":" << line.line << ": " << e.what() << "\n";
      return 2;
    }
  }
  // A broken engine invariant is never what a scenario expects: the run fails whatever it checked.
  if (int faults = engine_.errors().engineFaultCount(); faults > 0) {
    err_ << fileName << ": " << faults << " engine fault(s)";
    for (const std::string& l : engine_.errors().lines()) {
      // Tests whether the line starts with these words, to quote the first fault and pass over
      // other errors in the log.
      if (l.rfind("engine fault", 0) == 0) {
        err_ << ", the first: " << l;
        break;
      }
    }
    err_ << "\n";
    return 1;
  }
  return 0;
}

}  // namespace pm
