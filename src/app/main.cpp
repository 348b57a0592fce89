// The Patrol Mech program.
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/config_write.h"
#include "app/game.h"
#include "app/game_files.h"
#include "app/options.h"
#include "app/player_settings.h"
#include "platform/audio/audio_recorder.h"
#include "platform/engine/engine.h"
#include "platform/scenario/scenario_runner.h"
#include "platform/settings/data_dir.h"
#ifdef PM_HAS_JNI
#include "platform/host/jni/jni_host.h"
#endif
#ifdef PM_HAS_WINDOW
#include "app/window/window_app.h"
#endif

namespace {
// The host activity the options ask for; the desktop stand-in is already in place.
bool chooseHost(pm::Engine& engine, const pm::Options& opt) {
  if (opt.host != "jni") return true;
#ifdef PM_HAS_JNI
  std::vector<std::string> vmOptions;
  // The channel travels to the Java side as a system property, which has to be among the options
  // the JVM is started with.
  if (opt.channel) vmOptions.push_back("-Dpatrolmech.channel=" + *opt.channel);
  std::string classpath =
      opt.hostClasspath.empty() ? pm::gameFile("patrolmech-host.jar").string() : opt.hostClasspath;
  // Empty only when no classpath was given and gameFile found no jar in either of its places.
  if (classpath.empty()) {
    std::cerr << "patrolmech: the Java host's patrolmech-host.jar is not installed; give --host-classpath\n";
    return false;
  }
  std::string error;
  if (pm::installJniHost(engine, classpath, opt.hostClass, error, vmOptions)) return true;
  std::cerr << "patrolmech: the Java host could not start: " << error << "\n";
#else
  (void)engine;
  std::cerr << "patrolmech: this build has no Java host (install openjdk-17-jdk-headless and rebuild)\n";
#endif
  return false;
}
}  // namespace

// Exits with 0 for help and version and with 2 when the options or the setup fail. Otherwise the
// code comes from the windowed run or the scenario.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  pm::OptionsResult parsed = pm::parseOptions(args);
  if (!parsed.error.empty()) {
    std::cerr << "patrolmech: " << parsed.error << "\n" << pm::usage();
    return 2;
  }
  // The parser joins its warnings with newlines; splitting them again gives each line the
  // program's prefix.
  std::istringstream warnings(parsed.warning);
  for (std::string line; std::getline(warnings, line);) std::cerr << "patrolmech: " << line << "\n";
  const pm::Options& opt = parsed.options;
  if (!opt.configFile.empty()) pm::removeStaleTemporaries(opt.configFile);
  if (opt.help) {
    std::cout << pm::usage();
    return 0;
  }
  if (opt.version) {
    std::cout << "patrolmech " PM_VERSION "\n";
    return 0;
  }
#ifdef PM_HAS_WINDOW
  // No engine exists yet at this point, so the host choice is passed as a callback that receives
  // one.
  if (!opt.headless) return pm::runWindowed(opt, [&](pm::Engine& e) { return chooseHost(e, opt); });
#endif
  if (!opt.headless) {
    std::cerr << "patrolmech: the windowed game is not available in this build (install libsdl2-dev and "
                 "libgles-dev and rebuild); run with --headless --scenario FILE\n";
    return 2;
  }
  if (opt.scenario.empty()) {
    std::cerr << "patrolmech: --headless needs --scenario FILE\n" << pm::usage();
    return 2;
  }

  pm::EngineConfig config;
  config.settingsFile = pm::settingsFile(opt.dataDir).string();
  config.headless = true;
  config.echoErrors = true;
  pm::Engine engine(config);
  pm::registerGame(engine, opt);
  // Has to follow registerGame, which installs the desktop host; the other way round, that install
  // would come after the Java host's.
  if (!chooseHost(engine, opt)) return 2;
  std::unique_ptr<pm::AudioRecorder> recorder;
  if (!opt.audioFile.empty()) {
    recorder = pm::recordAudio(engine, opt);
    if (!recorder) return 2;
  }
  pm::connectPlayerSettings(engine, parsed.options, true, nullptr);
  pm::ScenarioRunner runner(engine, std::cout, std::cerr);
  pm::registerScenarioCommands(runner);
  int code = runner.runFile(opt.scenario);
  // The recorder is finished only after the scenario has run. If finishing fails, a run that ended
  // with 0 exits with 2, but a scenario's own failure code, say 1, is kept.
  if (recorder && !recorder->finish().empty()) {
    std::cerr << "patrolmech: " << recorder->error() << "\n";
    return code == 0 ? 2 : code;
  }
  return code;
}
