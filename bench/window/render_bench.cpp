// What drawing costs a frame: mission 10's city (traffic, pedestrians, enemies) in a 1280x720
// window with a GL ES 3.0 context, as the windowed game makes it. Frames of 1/60 s alternate
// between drawn (engine frame + draw list + GlRenderer::draw + glFinish) and undrawn (engine frame
// + draw list), so both sets see the same stretch of play; the medians and their difference are
// what drawing adds to a frame. Then N more frames are drawn back to back as the window plays
// them, each handed to the rasteriser while the next frame's engine work runs: the frame time a
// player sees.
//
//   render_bench [--frames N] [--warmup SECONDS] [--size WxH] [--detail high|low] [--render-scale S]
//                [--shot FILE.png] [--csv FILE] [--blasts N] [--ui]
//
// N frames of each kind (default 300) after the mission's start sequence plus SECONDS of play
// (default 8); --detail low draws as the game's `--detail low` does (no shadows, no fog); --render-scale
// draws the 3D scene at that part of the size (default: the game's); --shot writes the
// last drawn frame, to see what was measured; --csv writes each drawn frame's parts with its draw calls and
// lights on, to see what a slow frame had; --blasts keeps N missile explosions going 15 to 30 m
// ahead of the camera, each set off again every 2 s, so their fireballs, debris and smoke overlap
// (a fight's worst moments); --ui measures the HUD alone instead: one frame's draw list drawn again
// and again, with its UI and without it in turn, and its tessellation on the CPU. Without a display it uses
// SDL's offscreen driver (Mesa's llvmpipe). Settings live in memory and the game opens no links.
#include <GLES3/gl3.h>
#include <SDL.h>
#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/options.h"
#include "app/window/gl_window.h"
#include "game/progress_keys.h"
#include "platform/engine/engine.h"
#include "platform/render/draw_batches.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/light.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/render/ui_mesh.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_layout.h"

namespace pm {
namespace {

using Clock = std::chrono::steady_clock;

struct BenchOptions {
  int frames = 300;
  double warmup = 8;
  int width = 1280, height = 720;
  std::string shot, csv;
  GlDetail detail = GlDetail::High;
  float renderScale = RenderSettings::kDefaultScale;
  int blasts = 0;
  bool ui = false;
};

[[noreturn]] void usage(const char* why) {
  std::fprintf(stderr,
               "render_bench: %s\nusage: render_bench [--frames N] [--warmup SECONDS] [--size WxH] [--detail "
               "high|low] "
               "[--render-scale S] [--shot FILE.png] [--csv FILE] [--blasts N] [--ui]\n",
               why);
  std::exit(2);
}

BenchOptions parse(int argc, char** argv) {
  BenchOptions o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--ui") {
      o.ui = true;
      continue;
    }
    if (i + 1 >= argc) usage(("missing value after " + a).c_str());
    const char* v = argv[++i];
    char* end = nullptr;
    if (a == "--frames") {
      long n = std::strtol(v, &end, 10);
      if (*end || n < 1 || n > 1000000) usage("--frames takes a count of 1 or more");
      o.frames = static_cast<int>(n);
    } else if (a == "--warmup") {
      double s = std::strtod(v, &end);
      if (*end || s < 0 || s > 600) usage("--warmup takes 0 to 600 seconds");
      o.warmup = s;
    } else if (a == "--size") {
      if (std::sscanf(v, "%dx%d", &o.width, &o.height) != 2 || o.width < 1 || o.height < 1)
        usage("--size takes WxH");
    } else if (a == "--detail") {
      if (std::string(v) != "high" && std::string(v) != "low") usage("--detail takes high or low");
      o.detail = std::string(v) == "low" ? GlDetail::Low : GlDetail::High;
    } else if (a == "--render-scale") {
      double s = std::strtod(v, &end);
      if (*end || !(s >= RenderSettings::kMinScale && s <= RenderSettings::kMaxScale))
        usage("--render-scale takes 0.5 to 1.0");
      o.renderScale = static_cast<float>(s);
    } else if (a == "--shot") {
      o.shot = v;
    } else if (a == "--blasts") {
      char* end = nullptr;
      long n = std::strtol(v, &end, 10);
      if (*end || n < 0 || n > 32) usage("--blasts takes 0 to 32");
      o.blasts = static_cast<int>(n);
    } else if (a == "--csv") {
      o.csv = v;
    } else {
      usage(("unknown option " + a).c_str());
    }
  }
  return o;
}

double ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

double processCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void play(Engine& engine, double seconds) {
  for (long i = 0, n = std::lround(seconds * 60); i < n; ++i) engine.runFrame(Engine::kHeadlessFrame);
}

// What a frame holds: every component, the renderers that are on, the items the draw list keeps of
// them (those with a pixel on screen and not occluded) and the shadow casters, the instanced draws
// they go in (runs of one mesh and material), and the lights that are on (each one also a lamp ball,
// and a term of every lit fragment up to four).
struct SceneCount {
  size_t components = 0, renderers = 0, drawCalls = 0, shadowCalls = 0, lights = 0;
  size_t sceneRuns = 0, shadowRuns = 0;
};
SceneCount countScene(const Engine& engine, int width, int height, GlDetail detail) {
  SceneCount s;
  s.components = engine.allComponents().size();
  for (const Component* c : engine.allComponents()) {
    if (!c->enabled() || !c->gameObject().activeInHierarchy()) continue;
    if (auto* r = dynamic_cast<const Renderer*>(c); r && r->shape != MeshShape::None) ++s.renderers;
  }
  DrawList list = buildDrawList(engine, width, height);
  std::vector<DrawBatch> runs = batchScene(list, detail == GlDetail::Low);
  for (const DrawBatch& b : runs) s.drawCalls += b.items.size();  // on screen, not hidden, not a speck
  s.shadowCalls = list.sun.shadows ? list.sun.casters.size() : 0;
  s.lights = list.lights.size();
  s.sceneRuns = runs.size() + (s.lights ? 1 : 0);  // the lamps: one run
  s.shadowRuns = batchShadowCasters(list).size();
  return s;
}

// The HUD's share of a frame: the same draw list drawn with its UI and without it in turn, each
// draw waited for; the difference of the two is what the UI costs the process, the rasteriser's
// threads included. Its tessellation alone is timed apart, on the CPU.
int benchUi(GlRenderer& gl, const DrawList& list, int frames) {
  DrawList bare = list;
  bare.ui.clear();
  std::vector<double> wallUi, wallBare, cpuUi, cpuBare, tess;
  for (int i = 0; i < 2 * frames; ++i) {
    const bool withUi = i % 2 == 0;
    glFinish();
    const double c0 = processCpuSeconds();
    auto t0 = Clock::now();
    gl.draw(withUi ? list : bare);
    glFinish();
    (withUi ? wallUi : wallBare).push_back(ms(Clock::now() - t0));
    (withUi ? cpuUi : cpuBare).push_back((processCpuSeconds() - c0) * 1000);
  }
  const float uiW = static_cast<float>(list.width) / list.uiScale,
              uiH = static_cast<float>(list.height) / list.uiScale;
  size_t vertices = 0, steps = 0;
  for (int i = 0; i < frames; ++i) {
    auto t0 = Clock::now();
    UiMesh mesh = tessellateUi(list.ui, uiW, uiH);
    tess.push_back(ms(Clock::now() - t0));
    vertices = mesh.shapes.vertexCount();
    steps = mesh.steps.size();
  }
  double load[1] = {-1};
  getloadavg(load, 1);
  std::printf(
      "render_bench --ui: mission 10's HUD, %zu UI items, %zu triangles' vertices in %zu steps, %dx%d, load "
      "average %.1f\n",
      list.ui.size(), vertices, steps, list.width, list.height, load[0]);
  std::printf("%d frames of each kind, interleaved; milliseconds per frame\n\n", frames);
  std::printf("%-46s %9s %9s\n", "", "median", "p90");
  auto row = [](const char* what, const std::vector<double>& v) {
    std::printf("%-46s %9.3f %9.3f\n", what, median(v), percentile(v, 0.9));
  };
  row("draw + glFinish with the UI, wall", wallUi);
  row("draw + glFinish without the UI, wall", wallBare);
  row("  with the UI, CPU of all threads", cpuUi);
  row("  without the UI, CPU of all threads", cpuBare);
  std::printf("%-46s %9.3f\n", "the UI's CPU (difference of the medians)", median(cpuUi) - median(cpuBare));
  row("tessellateUi alone", tess);
  return 0;
}

int run(const BenchOptions& o) {
  // No display: Mesa renders into SDL's offscreen surfaces.
  if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  }
  GlWindow w;
  std::string error;
  if (!w.open("Patrol Mech bench", o.width, o.height, 0, &error)) {
    std::fprintf(stderr, "render_bench: %s\n", error.c_str());
    return 1;
  }
  SDL_GL_SetSwapInterval(0);
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(w.window, &width, &height);

  EngineConfig config;
  config.headless = true;  // no links opened, as a scripted window run
  config.echoErrors = true;
  Engine engine(config);
  registerGame(engine, Options{});

  // Mission 10 as a scenario sets it up: main menu, the stored level, then the gameplay scene.
  engine.loadSceneNow(0);
  engine.runFrame(Engine::kHeadlessFrame);
  engine.settings().setInt(keys::LevelNo, 10);
  if (!engine.hasScene("GamePlay")) {
    std::fprintf(stderr, "render_bench: the build has no GamePlay scene\n");
    return 1;
  }
  engine.loadScene("GamePlay");
  play(engine, 2);
  ObjRef ok = engine.find("Objective/OK");
  Ref<Button> okButton = ok ? ok->getComponent<Button>() : Ref<Button>{};
  if (!okButton || !okButton->click()) {
    std::fprintf(stderr, "render_bench: the mission's objective panel did not take OK\n");
    return 1;
  }
  play(engine, o.warmup);  // the fade, the enemies' arrival and the first-person HUD come in here

  // The blasts' spots, on the street ahead of the camera as the warm-up left it.
  std::vector<Vec3> spots;
  if (const Camera* cam = frameCamera(engine); cam && o.blasts > 0) {
    Vec3 ahead = cam->gameObject().forward(), side = cam->gameObject().right();
    ahead.y = side.y = 0;
    ahead = ahead.normalized();
    side = side.normalized();
    const Vec3 eye = cam->gameObject().position();
    for (int k = 0; k < o.blasts; ++k) {
      const float along = 15 + 15 * static_cast<float>(k) / static_cast<float>(std::max(o.blasts - 1, 1));
      Vec3 at = eye + ahead * along + side * (k % 2 ? 4.0f : -4.0f);
      spots.push_back({at.x, 0.3f, at.z});
    }
  }
  long blastFrame = 0;
  auto blast = [&] {
    for (size_t k = 0; k < spots.size(); ++k) {
      // Staggered, so that some are flashing while others smoke.
      if ((blastFrame + static_cast<long>(k) * 120 / static_cast<long>(spots.size())) % 120 == 0)
        engine.destroy(engine.spawn(engine.loadResource("123"), spots[k]), 4);
    }
    ++blastFrame;
  };
  for (int i = 0; i < 240 && !spots.empty(); ++i) {  // every spot's blasts up to full overlap
    blast();
    engine.runFrame(Engine::kHeadlessFrame);
  }

  GlRenderer gl({}, o.detail);
  gl.setRenderScale(o.renderScale);
  // The first draws compile llvmpipe's shader variants; keep them out of the figures.
  for (int i = 0; i < 10; ++i) {
    gl.draw(buildDrawList(engine, width, height));
    glFinish();
  }
  if (GLenum e = glGetError(); e != GL_NO_ERROR) {
    std::fprintf(stderr, "render_bench: GL error 0x%x while drawing\n", e);
    return 1;
  }

  if (o.ui) return benchUi(gl, buildDrawList(engine, width, height), o.frames);

  SceneCount before = countScene(engine, width, height, o.detail);
  size_t errorsBefore = engine.errors().sceneErrorCount();
  std::vector<double> drawn, undrawn, engineA, layoutA, submitA, finishA, waitA;
  size_t sceneVertices = 0, shadowVertices = 0;
  size_t uiItems = 0;
  std::unique_ptr<FILE, int (*)(FILE*)> csv(nullptr, std::fclose);
  if (!o.csv.empty()) {
    csv.reset(std::fopen(o.csv.c_str(), "w"));
    if (!csv) {
      std::fprintf(stderr, "render_bench: cannot write %s\n", o.csv.c_str());
      return 1;
    }
    std::fprintf(csv.get(), "frame,engine_ms,layout_ms,draw_ms,finish_ms,draw_calls,lights\n");
  }
  for (int i = 0; i < 2 * o.frames; ++i) {
    bool draw = i % 2 == 0;
    blast();
    auto t0 = Clock::now();
    engine.runFrame(Engine::kHeadlessFrame);
    auto t1 = Clock::now();
    DrawList list = buildDrawList(engine, width, height);
    auto t2 = Clock::now();
    if (!draw) {
      undrawn.push_back(ms(t2 - t0));
      continue;
    }
    gl.draw(list);
    auto t3 = Clock::now();
    sceneVertices = std::max(sceneVertices, gl.sceneVertices());
    shadowVertices = std::max(shadowVertices, gl.shadowVertices());
    glFinish();
    auto t4 = Clock::now();
    drawn.push_back(ms(t4 - t0));
    engineA.push_back(ms(t1 - t0));
    layoutA.push_back(ms(t2 - t1));
    submitA.push_back(ms(t3 - t2));
    finishA.push_back(ms(t4 - t3));
    waitA.push_back(gl.shadowWaitMs());
    uiItems = std::max(uiItems, list.ui.size());
    if (csv) {
      SceneCount now = countScene(engine, width, height, o.detail);
      std::fprintf(csv.get(), "%d,%.4f,%.4f,%.4f,%.4f,%zu,%zu\n", i / 2, engineA.back(), layoutA.back(),
                   submitA.back(), finishA.back(), now.drawCalls, now.lights);
    }
    if (i + 2 >= 2 * o.frames && !o.shot.empty() &&
        !writePng(o.shot, gl.readPixels(width, height), width, height)) {
      std::fprintf(stderr, "render_bench: cannot write %s\n", o.shot.c_str());
      return 1;
    }
    SDL_GL_SwapWindow(w.window);  // as the game does, outside the timed part
  }
  SceneCount after = countScene(engine, width, height, o.detail);
  csv.reset();

  // (c) The play that follows, drawn frame after frame as the window runs it: the frame before is
  // waited for (what the window's swap waits for) only once this frame's engine work and draw list
  // are made, so the rasteriser draws each frame while the next one runs. A frame's time is one
  // turn of that loop; the last one's own drawing is added to it.
  std::vector<double> chained, waitC;
  glFinish();
  const double cpuBefore = processCpuSeconds();
  for (int i = 0; i < o.frames; ++i) {
    blast();
    auto t0 = Clock::now();
    engine.runFrame(Engine::kHeadlessFrame);
    DrawList list = buildDrawList(engine, width, height);
    glFinish();
    gl.draw(list);
    chained.push_back(ms(Clock::now() - t0));
    waitC.push_back(gl.shadowWaitMs());
  }
  auto drain = Clock::now();
  glFinish();
  chained.back() += ms(Clock::now() - drain);
  const double cpuPerFrame = (processCpuSeconds() - cpuBefore) * 1000 / o.frames;

  if (GLenum e = glGetError(); e != GL_NO_ERROR) {
    std::fprintf(stderr, "render_bench: GL error 0x%x while drawing\n", e);
    return 1;
  }

  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  // Other work on the machine shows in the figures; the load says how much there was.
  double load[1] = {-1};
  getloadavg(load, 1);
  cpu_set_t cpus;
  CPU_ZERO(&cpus);
  int usable = sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? CPU_COUNT(&cpus) : -1;  // taskset narrows it
  std::printf(
      "render_bench: mission 10, %d blasts, %dx%d, %s detail, render scale %.2f, %s (%s driver), %d of %d "
      "CPUs, "
      "load average %.1f\n",
      o.blasts, width, height, o.detail == GlDetail::Low ? "low" : "high", static_cast<double>(o.renderScale),
      renderer ? renderer : "?", SDL_GetCurrentVideoDriver(), usable, SDL_GetCPUCount(), load[0]);
  std::printf(
      "scene: %zu..%zu components, %zu..%zu renderers on, %zu..%zu mesh items drawn (on screen), %zu..%zu "
      "lights on, up to %zu UI items, game time %.1f s, time scale %.2f, %zu scene errors while measuring\n",
      before.components, after.components, before.renderers, after.renderers, before.drawCalls,
      after.drawCalls, before.lights, after.lights, uiItems, engine.time(), engine.timeScale(),
      engine.errors().sceneErrorCount() - errorsBefore);
  std::printf("scene pass: %zu..%zu instanced draw calls\n", before.sceneRuns, after.sceneRuns);
  if (o.detail == GlDetail::Low) {
    std::printf("shadow pass: none\n");
  } else {
    std::printf("shadow pass: %zu..%zu casters in %zu..%zu instanced draw calls\n", before.shadowCalls,
                after.shadowCalls, before.shadowRuns, after.shadowRuns);
  }
  std::printf("vertices shaded: up to %zu in the scene pass, %zu in the shadow pass\n", sceneVertices,
              shadowVertices);
  std::printf("%d frames of each kind, interleaved; milliseconds per frame\n\n", o.frames);
  std::printf("%-46s %9s %9s %9s\n", "", "median", "p90", "max");
  auto row = [](const char* what, const std::vector<double>& v) {
    std::printf("%-46s %9.3f %9.3f %9.3f\n", what, median(v), percentile(v, 0.9),
                *std::max_element(v.begin(), v.end()));
  };
  row("(a) engine + draw list + draw + glFinish", drawn);
  row("    engine frame", engineA);
  row("    draw list (3D items and UI layout)", layoutA);
  row("    GlRenderer::draw (CPU, command submission)", submitA);
  row("      of which waiting for the sun's map", waitA);
  row("    glFinish (llvmpipe rasterising)", finishA);
  row("(b) engine + draw list, no drawing", undrawn);
  // Each drawn frame against the undrawn one after it: what drawing adds, frame by frame.
  std::vector<double> added;
  for (size_t i = 0; i < drawn.size() && i < undrawn.size(); ++i) added.push_back(drawn[i] - undrawn[i]);
  row("(a) - (b), frame by frame", added);
  double diff = median(drawn) - median(undrawn);
  std::printf("%-46s %9.3f\n", "(a) - (b): drawing, of the medians", diff);
  row("(c) frame after frame, as the window plays", chained);
  row("    of which waiting for the sun's map", waitC);
  // What a frame costs the machine, whatever else runs on it: every thread's CPU, the rasteriser's too.
  std::printf("%-46s %9.3f\n", "(c) CPU of all the process's threads, per frame", cpuPerFrame);
  std::printf(
      "\ndrawing %s the 16.7 ms frame budget (%.1f ms); the whole drawn frame takes %.1f ms, %.1f ms at p90 "
      "(%s); frame after frame, as the window plays, %.1f ms, %.1f ms at p90 (%s)\n",
      diff < 1000.0 / 60 ? "is within" : "misses", diff, median(drawn), percentile(drawn, 0.9),
      percentile(drawn, 0.9) <= 1000.0 / 60 ? "within" : "over", median(chained), percentile(chained, 0.9),
      percentile(chained, 0.9) <= 1000.0 / 60 ? "within" : "over");
  return 0;
}

}  // namespace
}  // namespace pm

int main(int argc, char** argv) {
  return pm::run(pm::parse(argc, argv));
}
