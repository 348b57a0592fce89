// City traffic over minutes of game time: mission 10 headless, the player's car moved to another
// crossing every 30 s (the traffic zone follows it), every traffic car and pedestrian sampled once
// a second with the scenario command `show-all`, and the samples checked:
//   - no pedestrian knocked down with no traffic car, player car or projectile near it;
//   - at least 90 % of the pedestrians inside the zone walking (moved half a unit in the second);
//   - no car more than 2 units off its own loop for more than 3 s;
//   - no car inside the zone standing still for more than 10 s without its sensor holding it;
//   - every car and pedestrian at street level.
//
//   traffic_longrun [--seconds S]     (default 300)
//
// Prints the figures and each failure; exits 0 when every check holds, 1 otherwise. Slow in a
// sanitizer build: run it from a Release build.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/game.h"
#include "app/options.h"
#include "platform/engine/engine.h"
#include "platform/scenario/scenario_runner.h"

namespace {

struct P {
  float x = 0, y = 0, z = 0;
};
std::string where(P p) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%.1f, %.1f, %.1f)", p.x, p.y, p.z);
  return buf;
}
float flat(P a, P b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

// Distance in the ground plane from p to the closed polygon through `loop`.
float offLoop(P p, const std::vector<P>& loop) {
  float best = 1e9f;
  for (size_t i = 0; i < loop.size(); ++i) {
    const P a = loop[i], b = loop[(i + 1) % loop.size()];
    const float dx = b.x - a.x, dz = b.z - a.z;
    const float len2 = dx * dx + dz * dz;
    float t = len2 > 0 ? ((p.x - a.x) * dx + (p.z - a.z) * dz) / len2 : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    best = std::min(best, std::hypot(p.x - (a.x + t * dx), p.z - (a.z + t * dz)));
  }
  return best;
}

struct Thing {
  P at;
  bool isBreaking = false, inRadius = true, isStop = false, intrigger = false;
};

// One second's sample: the objects of each kind in creation order, by path.
struct Sample {
  std::map<std::string, std::vector<std::pair<std::string, Thing>>> byQuery;
  P player;
};

constexpr float kZoneRadius = 120;  // the city's traffic zone
constexpr float kBlock = 40;

std::string scenario(int seconds, const std::vector<std::string>& queries) {
  std::ostringstream s;
  s << "clear-settings\nsetting UnlockLevels 10\nsetting LevelNo 10\nstart\nload GamePlay\nwait 2\n"
       "press Objective/OK\nwait 1\n";
  for (int k = 0; k < 16; ++k) s << "show-all Traffic/Path_" << k << "\n";
  // Crossings of the 8 x 8 block grid, away from the city's edge and the station.
  const int crossings[][2] = {{4, 4}, {2, 2}, {6, 3}, {3, 6}, {5, 1}, {1, 5}, {2, 4}, {5, 5}, {3, 2}, {6, 5}};
  for (int t = 0; t <= seconds; ++t) {
    if (t % 30 == 0) {
      const int* c = crossings[(t / 30) % std::size(crossings)];
      s << "place Car " << c[0] * kBlock << " 1 " << c[1] * kBlock << "\n";
    }
    s << "state\n";
    for (const std::string& q : queries) s << "show-all " << q << "\n";
    s << "wait 1\n";
  }
  return s.str();
}

}  // namespace

int main(int argc, char** argv) {
  int seconds = 300;
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--seconds" && i + 1 < argc) {
      seconds = std::atoi(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: traffic_longrun [--seconds S]\n");
      return 2;
    }
  }
  if (seconds < 1) seconds = 1;

  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("traffic_longrun." + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  pm::EngineConfig config;
  config.settingsFile = (dir / "settings.sqlite").string();
  config.headless = true;
  std::ostringstream out, err;
  int code = 0;
  {
    pm::Engine engine(config);
    pm::Options options;
    pm::registerGame(engine, options);
    pm::ScenarioRunner runner(engine, out, err);
    pm::registerScenarioCommands(runner);
    const std::vector<std::string> queries = {"Traffic/TrafficCar", "Traffic/Pedestrian", "Ragdoll", "Bullet",
                                              "Rocket"};
    code = runner.runText(scenario(seconds, queries), "traffic_longrun");
  }
  std::filesystem::remove_all(dir);
  if (code != 0) {
    std::fprintf(stderr, "traffic_longrun: the scenario stopped (%d)\n%s\n", code, err.str().c_str());
    return 1;
  }

  if (const char* keep = std::getenv("TRAFFIC_LONGRUN_TRANSCRIPT")) {
    if (FILE* f = std::fopen(keep, "w")) {
      std::fputs(out.str().c_str(), f);
      std::fclose(f);
    }
  }
  // Read the transcript back: loops first, then one sample per `state` line.
  std::map<std::string, std::vector<std::pair<int, P>>> loopNodes;  // path -> (index, position)
  std::vector<Sample> samples;
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) {
    const nlohmann::json e = nlohmann::json::parse(line, nullptr, false);
    if (e.is_discarded() || !e.contains("kind")) continue;
    if (e["kind"] == "state") {
      samples.emplace_back();
      continue;
    }
    if (e["kind"] != "show") continue;
    const std::string path = e["path"];
    const P at{e["position"][0], e["position"][1], e["position"][2]};
    if (samples.empty()) {
      const size_t slash = path.rfind('/');
      const std::string loop = path.substr(0, slash);
      if (loop.find("CarPath") == std::string::npos) continue;
      loopNodes[loop].push_back({std::stoi(path.substr(slash + 6)), at});
      continue;
    }
    Thing t;
    t.at = at;
    t.intrigger = e.value("intrigger", false);
    t.isBreaking = e.value("isBreaking", false);
    t.inRadius = e.value("inRadius", true);
    t.isStop = e.value("isStop", false);
    std::string kind = path.find("TrafficCar") != std::string::npos   ? "car"
                       : path.find("Pedestrian") != std::string::npos ? "walker"
                                                                      : "other";
    if (path == "Car") kind = "player";
    samples.back().byQuery[kind].push_back({path, t});
  }
  // Car i drives CarPath i.
  std::vector<std::vector<P>> loops;
  for (int i = 0;; ++i) {
    auto it = loopNodes.find("Traffic/CarPath" + std::to_string(i));
    if (it == loopNodes.end()) break;
    std::sort(it->second.begin(), it->second.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<P> loop;
    for (auto& [k, p] : it->second) loop.push_back(p);
    loops.push_back(loop);
  }

  int failures = 0;
  auto fail = [&](int t, const std::string& what) {
    if (++failures <= 20) std::printf("FAIL t=%d s: %s\n", t, what.c_str());
  };
  const size_t cars = samples.empty() ? 0 : samples[0].byQuery["car"].size();
  const size_t walkers = samples.empty() ? 0 : samples[0].byQuery["walker"].size();
  if (cars != loops.size() || cars == 0 || walkers == 0) {
    std::printf("FAIL: %zu cars, %zu loops, %zu pedestrians\n", cars, loops.size(), walkers);
    return 1;
  }
  std::vector<int> offFor(cars, 0), stillFor(cars, 0);
  float worstOff = 0, worstShare = 1, shareSum = 0;
  int worstStill = 0, shareSamples = 0, knockedDown = 0;
  // The player's car: the last `show-all` of "Car" is not sampled, so the zone centre is taken as
  // the crossing it was placed on, which the samples' walkers are measured against.
  auto zoneCentre = [&](int t) {
    const int crossings[][2] = {{4, 4}, {2, 2}, {6, 3}, {3, 6}, {5, 1},
                                {1, 5}, {2, 4}, {5, 5}, {3, 2}, {6, 5}};
    const int* c = crossings[(t / 30) % std::size(crossings)];
    return P{c[0] * kBlock, 0, c[1] * kBlock};
  };
  for (size_t i = 1; i < samples.size(); ++i) {
    const int t = static_cast<int>(i);
    auto& now = samples[i].byQuery;
    auto& before = samples[i - 1].byQuery;
    if (now["car"].size() != cars) fail(t, "a traffic car is gone");
    for (size_t c = 0; c < std::min(cars, now["car"].size()); ++c) {
      const Thing& car = now["car"][c].second;
      const Thing& was = before["car"][c].second;
      if (car.at.y < -0.5f || car.at.y > 2.5f)
        fail(t, "car " + std::to_string(c) + " off the street, y " + std::to_string(car.at.y));
      const float off = offLoop(car.at, loops[c]);
      worstOff = std::max(worstOff, off);
      offFor[c] = off > 2 ? offFor[c] + 1 : 0;
      if (offFor[c] == 4)
        fail(t, "car " + std::to_string(c) + " more than 2 units off its loop for over 3 s (" +
                    std::to_string(off) + ")");
      const bool still = flat(car.at, was.at) < 0.5f && car.inRadius && !car.isBreaking;
      stillFor[c] = still ? stillFor[c] + 1 : 0;
      worstStill = std::max(worstStill, stillFor[c]);
      if (stillFor[c] == 11) {
        fail(t, "car " + std::to_string(c) + " standing for over 10 s with nothing in its sensor at " +
                    where(car.at));
      }
    }
    // Pedestrians by path are all "Traffic/Pedestrian": match them by creation order, which the
    // knocked-down ones leave by being gone.
    std::vector<std::pair<std::string, Thing>>& walkNow = now["walker"];
    std::vector<std::pair<std::string, Thing>>& walkBefore = before["walker"];
    size_t j = 0, inZone = 0, walking = 0;
    std::string standing;
    const bool zoneMoved = t % 30 == 0 || t % 30 == 1;
    for (size_t k = 0; k < walkBefore.size(); ++k) {
      const Thing& was = walkBefore[k].second;
      // The one still there is the nearest of the remaining, within a second's walk.
      if (j < walkNow.size() && flat(walkNow[j].second.at, was.at) < 3) {
        const Thing& w = walkNow[j++].second;
        if (w.at.y < -0.5f || w.at.y > 2.5f)
          fail(t, "a pedestrian off the street, y " + std::to_string(w.at.y));
        if (!zoneMoved && flat(w.at, zoneCentre(t)) < kZoneRadius - 2 &&
            flat(was.at, zoneCentre(t)) < kZoneRadius - 2) {
          ++inZone;
          if (flat(w.at, was.at) >= 0.5f) {
            ++walking;
          } else if (standing.size() < 200) {
            standing += " " + where(w.at) + (w.isStop ? " stopped" : "") + (w.intrigger ? " in-trigger" : "");
          }
        }
        continue;
      }
      ++knockedDown;
      if (std::getenv("TRAFFIC_LONGRUN_VERBOSE"))
        std::printf("t=%d s: knocked down at %s\n", t, where(was.at).c_str());
      bool cause = false;
      for (const auto* s : {&samples[i], &samples[i - 1]}) {
        for (const char* kind : {"car", "other", "player"}) {
          auto it = s->byQuery.find(kind);
          if (it == s->byQuery.end()) continue;
          for (auto& [path, thing] : it->second) {
            if (path == "Ragdoll") continue;
            cause |= flat(thing.at, was.at) < 8;
          }
        }
      }
      const float d = flat(zoneCentre(t), was.at);
      cause |= d < 8;  // the player's car
      if (!cause)
        fail(t, "a pedestrian knocked down at " + where(was.at) +
                    " with nothing that may knock it down near it");
    }
    if (inZone > 0) {
      const float share = static_cast<float>(walking) / static_cast<float>(inZone);
      worstShare = std::min(worstShare, share);
      shareSum += share;
      ++shareSamples;
      if (share < 0.9f)
        fail(t, "only " + std::to_string(walking) + " of " + std::to_string(inZone) +
                    " pedestrians in the zone walking; standing:" + standing);
    }
  }
  std::printf(
      "seconds=%zu cars=%zu pedestrians=%zu knocked_down=%d worst_off_loop=%.2f worst_still_s=%d "
      "walking_share_min=%.3f walking_share_mean=%.3f failures=%d\n",
      samples.size() - 1, cars, walkers, knockedDown, worstOff, worstStill, worstShare,
      shareSamples ? shareSum / static_cast<float>(shareSamples) : 0.0f, failures);
  return failures ? 1 : 0;
}
