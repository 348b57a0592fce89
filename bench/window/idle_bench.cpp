// What the windowed game costs the machine while the player does nothing: the CPU time of the
// whole process (the game's thread and the rasteriser's) over a stretch of real time, at the main
// menu, in mission 10 paused, and in mission 10 playing with the player standing still. It runs
// the game's own window loop at real time, as `patrolmech` plays, and moves between the states by
// clicking the same buttons a player would.
//
//   idle_bench [--seconds S] [--settle S] [--render-scale 0.5-1.0] [--detail high|low]
//              [--window WxH] [--only menu|paused|standing]
//
// S seconds of each state (default 20) after a settling time (default 3). Needs a display (run it
// under xvfb-run); settings live in a temporary folder and the game opens no links.
#include <SDL.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/options.h"
#include "app/window/window_app.h"
#include "game/progress_keys.h"
#include "platform/engine/engine.h"
#include "platform/ui/button.h"

namespace pm {
namespace {

struct BenchOptions {
  double seconds = 20, settle = 3;
  std::string only;
  Options game;
};

[[noreturn]] void usage(const char* why) {
  std::fprintf(stderr,
               "idle_bench: %s\nusage: idle_bench [--seconds S] [--settle S] [--render-scale 0.5-1.0] "
               "[--detail high|low] [--window WxH] [--only menu|paused|standing]\n",
               why);
  std::exit(2);
}

BenchOptions parse(int argc, char** argv) {
  BenchOptions o;
  std::vector<std::string> gameArgs;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (i + 1 >= argc) usage(("missing value after " + a).c_str());
    std::string v = argv[++i];
    char* end = nullptr;
    if (a == "--seconds" || a == "--settle") {
      double s = std::strtod(v.c_str(), &end);
      if (*end || !(s >= 0.5 && s <= 600)) usage((a + " takes 0.5 to 600 seconds").c_str());
      (a == "--seconds" ? o.seconds : o.settle) = s;
    } else if (a == "--only") {
      if (v != "menu" && v != "paused" && v != "standing") usage("--only takes menu, paused or standing");
      o.only = v;
    } else if (a == "--render-scale" || a == "--detail" || a == "--window") {
      gameArgs.insert(gameArgs.end(), {a, v});
    } else {
      usage(("unknown option " + a).c_str());
    }
  }
  // A configuration of its own, so the player's file neither leaks in nor is rewritten.
  auto dir = std::filesystem::temp_directory_path() / ("pm-idle-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  gameArgs.insert(gameArgs.end(),
                  {"--config", (dir / "config.json").string(), "--data-dir", dir.string(), "--vsync", "off"});
  std::FILE* f = std::fopen((dir / "config.json").c_str(), "w");
  if (f) {
    std::fputs("{}\n", f);
    std::fclose(f);
  }
  OptionsResult r = parseOptions(gameArgs);
  if (!r.error.empty()) usage(r.error.c_str());
  o.game = r.options;
  return o;
}

double cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double wallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool click(Engine& engine, const char* path) {
  ObjRef o = engine.find(path);
  Ref<Button> b = o ? o->getComponent<Button>() : Ref<Button>{};
  return b && b->click();
}

// The states in turn, each entered by what a player does, settled, then measured.
class Tour {
 public:
  explicit Tour(const BenchOptions& o) : o_(o) {}

  void frame(Engine& engine) {
    ++frames_;
    const double now = wallSeconds();
    if (stateStart_ < 0) stateStart_ = now;
    const double in = now - stateStart_;
    switch (step_) {
      case Step::Menu:
        if (measure("main menu", "menu", in)) {
          engine.settings().setInt(keys::LevelNo, 10);
          engine.loadScene("GamePlay");
          next(Step::Objective, now);
        }
        break;
      case Step::Objective:
        if (in >= 2.5) {
          if (!click(engine, "Objective/OK")) fail(engine, "the objective panel took no OK");
          next(Step::Arrive, now);
        }
        break;
      case Step::Arrive:  // the fade, the enemies' arrival and the HUD come in here
        if (in >= 8) {
          if (!click(engine, "carUI/Pause")) fail(engine, "the HUD's pause button took no click");
          next(Step::Paused, now);
        }
        break;
      case Step::Paused:
        if (measure("mission 10 paused", "paused", in)) {
          if (!click(engine, "Pause_Dialouge_Box/Resume")) fail(engine, "the pause panel took no Resume");
          next(Step::Standing, now);
        }
        break;
      case Step::Standing:
        if (measure("mission 10 standing", "standing", in)) {
          engine.app().quit();
          next(Step::Done, now);
        }
        break;
      case Step::Done:
        break;
    }
  }

  bool failed() const { return failed_; }

 private:
  enum class Step { Menu, Objective, Arrive, Paused, Standing, Done };

  // True once the state is measured (or skipped by --only).
  bool measure(const char* name, const std::string& key, double in) {
    if (!o_.only.empty() && o_.only != key) return in >= 0.5;
    if (in < o_.settle) return false;
    if (cpuStart_ < 0) {
      cpuStart_ = cpuSeconds();
      wallStart_ = wallSeconds();
      framesStart_ = frames_;
      return false;
    }
    const double wall = wallSeconds() - wallStart_;
    if (wall < o_.seconds) return false;
    const double cpu = cpuSeconds() - cpuStart_;
    std::printf("%-22s %6.1f %% of a core  (%.2f s CPU over %.2f s, %.1f engine frames a second)\n", name,
                100 * cpu / wall, cpu, wall, static_cast<double>(frames_ - framesStart_) / wall);
    std::fflush(stdout);
    cpuStart_ = -1;
    return true;
  }

  void next(Step s, double now) {
    step_ = s;
    stateStart_ = now;
  }

  void fail(Engine& engine, const char* why) {
    std::fprintf(stderr, "idle_bench: %s\n", why);
    failed_ = true;
    engine.app().quit();
    step_ = Step::Done;
  }

  const BenchOptions& o_;
  Step step_ = Step::Menu;
  double stateStart_ = -1, cpuStart_ = -1, wallStart_ = 0;
  long frames_ = 0, framesStart_ = 0;
  bool failed_ = false;
};

int run(const BenchOptions& o) {
  double load[1] = {-1};
  getloadavg(load, 1);
  cpu_set_t cpus;
  CPU_ZERO(&cpus);
  int usable = sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? CPU_COUNT(&cpus) : -1;
  std::printf("idle_bench: %s, %s detail, render scale %s, %.0f s a state, %d CPUs, load average %.1f\n",
              o.game.window.empty() ? "1280x720" : o.game.window.c_str(), o.game.lowDetail ? "low" : "high",
              o.game.renderScale ? std::to_string(*o.game.renderScale).substr(0, 4).c_str() : "default",
              o.seconds, usable, load[0]);
  Tour tour(o);
  int code = runWindowed(o.game, [&](Engine& engine) {
    engine.addHook(Engine::Hook::FrameEnd, [&tour, &engine](double) { tour.frame(engine); });
    return true;
  });
  std::error_code ec;
  std::filesystem::remove_all(std::filesystem::path(o.game.dataDir), ec);
  return tour.failed() ? 1 : code;
}

}  // namespace
}  // namespace pm

int main(int argc, char** argv) {
  return pm::run(pm::parse(argc, argv));
}
