// Runs scenario files against an engine: the headless way the whole game is driven and checked.
// Every observable event goes to the output as one JSON object per line. Exit codes: 0 every line
// ran and every check held, 1 a check failed, 2 a bad scenario (unknown command, bad argument, no
// object for a path). Later layers add commands and expectations through addCommand/addExpectation.
#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine_fwd.h"
#include "platform/scenario/scenario_parser.h"
#include "platform/ui/button.h"

namespace pm {

class ScenarioRunner {
 public:
  using Args = std::vector<ScenarioWord>;
  struct Command {
    size_t minArgs = 0;
    size_t maxArgs = 0;
    std::function<std::string(const Args&)> check;  // a parse-time problem, or empty
    std::function<void(const Args&)> run;
  };

  ScenarioRunner(Engine& engine, std::ostream& out, std::ostream& err);
  ~ScenarioRunner();
  ScenarioRunner(const ScenarioRunner&) = delete;
  ScenarioRunner& operator=(const ScenarioRunner&) = delete;

  void addCommand(std::string name, Command command);
  void addExpectation(std::string name, Command command);  // `expect NAME ...`

  int runFile(const std::string& path);
  int runText(std::string_view text, const std::string& fileName);

  // For command handlers.
  Engine& engine() { return engine_; }
  // Objects matching a path: the last name is the object's, the others name ancestors in order,
  // not necessarily adjacent. In creation order; inactive ones included.
  std::vector<ObjRef> matches(std::string_view path) const;
  ObjRef firstActive(std::string_view path) const;             // bad scenario when there is none
  ObjRef first(std::string_view path) const;                   // bad scenario when there is none
  [[noreturn]] void bad(const std::string& message) const;     // exit 2
  [[noreturn]] void failed(const std::string& message) const;  // exit 1
  void expectation(bool ok, const std::string& what, const std::string& seen);
  static std::optional<double> number(std::string_view word);
  static std::optional<long long> integer(std::string_view word);

  // The contact commands deliver through this; the physics layer may route them its own way.
  // The screen that taps, clicks and `expect drawn` see, as the window draws it: the framebuffer
  // in pixels and the pixels per UI unit. Headless, the 1280 x 720 reference screen.
  struct View {
    int width = 1280, height = 720;
    float uiScale = 1;
  };
  void setView(std::function<View()> view) { view_ = std::move(view); }

  using ContactDelivery =
      std::function<void(GameObject& a, GameObject& b, std::optional<TriggerPhase> phase, float speed)>;
  void setContactDelivery(ContactDelivery d) { contacts_ = std::move(d); }

  // Later layers add their own state of an object to its `show` line (`show-all` too).
  using ShowFields = std::function<void(const GameObject& object, nlohmann::json& fields)>;
  void addShowFields(ShowFields add) { showFields_.push_back(std::move(add)); }

 private:
  struct Bad {
    std::string message;
  };
  struct Failed {
    std::string message;
  };
  void addBuiltins();  // the five below
  void addSettingCommands();
  void addTimeCommands();
  void addObjectCommands();
  void addContactCommands();
  void addReportCommands();
  void addExpectations();
  void addScreenCommands();  // tap, click, expect drawn / tappable (scenario_screen.cpp)
  struct TapTarget {
    Ref<Button> button;
    float x = 0, y = 0;   // the centre of where it is drawn, UI units
    std::string problem;  // why a tap would not reach it; empty when it would
  };
  TapTarget tapTarget(const std::string& path) const;
  std::string checkLine(const ScenarioLine& line) const;
  void runLine(const ScenarioLine& line);
  void frames(long long n);
  void show(const GameObject& g, const std::string& name);

  Engine& engine_;
  std::ostream& out_;
  std::ostream& err_;
  int sink_ = 0;
  std::map<std::string, Command, std::less<>> commands_;
  std::map<std::string, Command, std::less<>> expectations_;
  ContactDelivery contacts_;
  std::vector<ShowFields> showFields_;
  std::function<View()> view_;
  const ScenarioLine* current_ = nullptr;
};

}  // namespace pm
