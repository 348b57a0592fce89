// Plays the whole game headless under a random player for a while, reproducibly from a seed:
// presses active buttons, delivers contacts between active objects, answers the host at random,
// loads every screen and mission, and waits; the main menu's promotion asks a local campaign
// server. Fails on any scene error, and when resident memory grows past 1.2 times its figure
// after the first 10 seconds (a crash or a sanitizer report fails it on its own).
//
//   patrolmech-soak [SECONDS] [SEED] [DATA_DIR]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/game.h"
#include "app/options.h"
#include "campaign_server.h"
#include "platform/engine/engine.h"
#include "platform/scenario/scenario_runner.h"
#include "platform/ui/button.h"

namespace {

long residentKb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Answers a host may give to a rewarded advertisement, and some it should not.
const std::vector<std::string> kAnswers = {
    "Reward", "Reward",   "Close", "Fail",          "",        "0", "1",
    "reward", "Reward\n", "-1",    "Reward Reward", "\xff\xfe"};

// How the host and the mediation service behave from now on.
const std::vector<std::string> kServiceLines = {"host answer Reward",
                                                "host answer none",
                                                "host answer Fail",
                                                "host delay 0",
                                                "host delay 2",
                                                "mediation ready rewarded yes",
                                                "mediation ready rewarded no",
                                                "mediation ready video no",
                                                "mediation ready interstitial yes",
                                                "mediation reward valid",
                                                "mediation reward invalid",
                                                "mediation reward none",
                                                "mediation config ok",
                                                "mediation config fail \"no network\""};

template <typename T>
const T& pick(std::mt19937& rng, const std::vector<T>& from) {
  return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(rng)];
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 60;
  const uint32_t seed = argc > 2 ? static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10)) : 1;
  namespace fs = std::filesystem;
  const fs::path dataDir =
      argc > 3 ? fs::path(argv[3]) : fs::temp_directory_path() / ("pm-soak-" + std::to_string(getpid()));
  fs::remove_all(dataDir);

  soak::CampaignServerProcess campaigns;  // first: forked before the engine starts any thread
  pm::Options options;
  options.headless = true;
  options.dataDir = dataDir.string();
  options.promoBase = campaigns.base();
  pm::EngineConfig config;
  config.settingsFile = (dataDir / "settings.sqlite").string();
  config.headless = true;
  config.seed = seed;
  pm::Engine engine(config);
  pm::registerGame(engine, options);
  // The runner lends its host and mediation commands; its transcript goes nowhere, as it would
  // pile up for the whole run.
  std::ostream quiet(nullptr);
  std::ostringstream runnerErrors;
  pm::ScenarioRunner runner(engine, quiet, runnerErrors);
  pm::registerScenarioCommands(runner);
  // Every scene error by kind ("scene error in WHERE: WHAT"), for the whole run.
  std::map<std::string, long> errorKinds;
  const int errorSink = engine.transcript().addSink([&errorKinds](const nlohmann::json& e) {
    if (e.value("kind", "") == "error" && e.value("scene", false)) ++errorKinds[e.value("text", "")];
  });
  // Contacts arrive where physics delivers them, in the physics step after the frame's Starts; a
  // contact handed over between frames could reach a component that has not started yet, which
  // no collision can.
  struct PendingContact {
    pm::ObjRef a, b;
    bool trigger;
    pm::TriggerPhase phase;
    float speed;
  };
  // While time stands still no physics step runs; the contacts wait, a bounded number of them.
  constexpr size_t kMaxPendingContacts = 256;
  std::vector<PendingContact> pendingContacts;
  const int physicsHook = engine.addHook(pm::Engine::Hook::Physics, [&](double) {
    for (const PendingContact& c : std::exchange(pendingContacts, {})) {
      pm::ObjRef a = c.a, b = c.b;
      if (!a || !b || !a->activeInHierarchy() || !b->activeInHierarchy()) continue;
      if (c.trigger) {
        engine.deliverTrigger(*a, c.phase, {b, {}, b->position()});
        if (a && b) engine.deliverTrigger(*b, c.phase, {a, {}, a->position()});
      } else {
        engine.deliverCollision(*a, {b, {}, b->position(), {c.speed, 0, 0}});
        if (a && b) engine.deliverCollision(*b, {a, {}, a->position(), {-c.speed, 0, 0}});
      }
    }
  });

  std::mt19937 rng(seed);
  auto chance = [&rng](int percent) { return std::uniform_int_distribution<int>(0, 99)(rng) < percent; };
  engine.loadSceneNow(0);
  engine.runFrame();

  long presses = 0, contacts = 0, answers = 0, loads = 0, frames = 0;
  std::set<std::string> scenes;
  std::set<int> missions;
  const long rssStart = residentKb();
  long rssAfter10 = 0;
  const auto begin = std::chrono::steady_clock::now();
  double nextProgress = 60;
  auto elapsed = [&begin] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  };

  while (elapsed() < seconds) {
    scenes.insert(engine.activeSceneName());
    std::vector<pm::ObjRef> active;
    std::vector<pm::Ref<pm::Button>> buttons;
    for (pm::ObjRef o : engine.allObjects()) {
      if (!o || !o->activeInHierarchy()) continue;
      active.push_back(o);
      if (auto b = o->getComponent<pm::Button>(); b && b->enabled() && b->interactable) buttons.push_back(b);
    }
    const int move = std::uniform_int_distribution<int>(0, 99)(rng);
    if (move < 45 && !buttons.empty()) {
      presses += pick(rng, buttons)->click();
    } else if (move < 55) {
      engine.hostMessages().post({"AdEmpty", "ReceiveRewardFromAndroid", pick(rng, kAnswers)});
      ++answers;
    } else if (move < 80 && active.size() >= 2 && pendingContacts.size() < kMaxPendingContacts) {
      pm::ObjRef a = pick(rng, active), b = pick(rng, active);
      if (chance(60)) {
        const auto phase = static_cast<pm::TriggerPhase>(std::uniform_int_distribution<int>(0, 2)(rng));
        pendingContacts.push_back({a, b, true, phase, 0});
      } else {
        const float speed = std::uniform_real_distribution<float>(0, 40)(rng);
        pendingContacts.push_back({a, b, false, pm::TriggerPhase{}, speed});
      }
      ++contacts;
    } else if (move < 85) {
      if (runner.runText(pick(rng, kServiceLines), "soak") != 0) {
        std::cerr << "soak: " << runnerErrors.str();
        return 2;
      }
      ++answers;
    } else if (move < 88) {
      const int scene = std::uniform_int_distribution<int>(0, engine.sceneCount() - 1)(rng);
      // The mission scene sets up the stored mission: choose one, as level selection would, so
      // every mission gets played (a press in level selection only reaches unlocked ones).
      if (engine.sceneName(scene) == "GamePlay") {
        const int mission = std::uniform_int_distribution<int>(1, 10)(rng);
        engine.settings().setInt("LevelNo", mission);
        missions.insert(mission);
      }
      engine.loadScene(scene);
      ++loads;
    }
    const int n = chance(80) ? std::uniform_int_distribution<int>(1, 10)(rng)
                             : std::uniform_int_distribution<int>(30, 300)(rng);
    for (int i = 0; i < n; ++i) engine.runFrame();
    frames += n;
    if (rssAfter10 == 0 && elapsed() >= std::min(10.0, seconds / 2)) rssAfter10 = residentKb();
    // A figure a minute, so a long run that is stopped early still says how it went.
    if (elapsed() >= nextProgress) {
      std::cout << "soak: at " << static_cast<long>(elapsed()) << " s, " << frames << " frames, "
                << engine.errors().sceneErrorCount() << " scene errors, rss " << residentKb() << " kB"
                << std::endl;  // the campaign server's counts come back only when it stops
      nextProgress += 60;
    }
  }
  engine.removeHook(physicsHook);
  engine.transcript().removeSink(errorSink);
  const long rssEnd = residentKb();
  campaigns.stop();
  const bool grew = rssAfter10 > 0 && rssEnd > rssAfter10 * 12 / 10;
  long failing = 0;
  for (const auto& [kind, count] : errorKinds) failing += count;
  std::cout << "soak: seed " << seed << ", " << elapsed() << " s, " << frames << " frames, " << presses
            << " presses, " << contacts << " contacts, " << answers << " host and mediation answers, "
            << loads << " loads, " << scenes.size() << " of " << engine.sceneCount() << " scenes, "
            << missions.size() << " of 10 missions, " << campaigns.campaigns() << " campaign requests, "
            << campaigns.icons() << " icons, " << campaigns.reports() << " impressions and clicks, "
            << engine.errors().sceneErrorCount() << " scene errors, rss at start " << rssStart
            << " kB, after 10 s " << rssAfter10 << " kB, at end " << rssEnd << " kB"
            << (grew ? " (grew more than 20%)" : "") << "\n";
  for (const auto& [kind, count] : errorKinds) std::cerr << "soak: " << count << " x " << kind << "\n";
  fs::remove_all(dataDir);
  if (failing > 0) std::cerr << "soak: failed, " << failing << " scene errors\n";
  return grew || failing > 0 ? 1 : 0;
}
