#include "app/window/window_app.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "app/frame_clock.h"
#include "app/game.h"
#include "app/player_settings.h"
#include "app/window/frame_pacer.h"
#include "app/window/gl_window.h"
#include "app/window/window_input.h"
#include "game/player_prefs.h"
#include "game/traffic/s_traffic_manager.h"
#include "game/traffic/s_waypoint_manager.h"
#include "platform/audio/mix_settings.h"
#include "platform/audio/mixer.h"
#include "platform/audio/sdl/sdl_audio.h"
#include "platform/engine/engine.h"
#include "platform/input/input_state.h"
#include "platform/render/debug_draw.h"
#include "platform/render/draw_list_json.h"
#include "platform/render/frame_digest.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/scenario/scenario_runner.h"
#include "platform/settings/data_dir.h"
#include "platform/ui/ui_layout.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <nlohmann/json.hpp>
#endif

namespace pm {

namespace {

class WindowGame {
 public:
  WindowGame(Engine& engine, GlWindow& w, Options& options, bool scripted)
      : engine_(engine),
        w_(w),
        options_(options),
        gl_(options.font, options.lowDetail ? GlDetail::Low : GlDetail::High),
        input_(
            engine, [this] { return layout(); }, actions(), scripted) {
    if (!gl_.fontError().empty())
      std::cerr << "patrolmech: " << gl_.fontError() << "; labels fall back to ASCII\n";
  }

  void pollEvents() { input_.poll(); }

  // The frame before goes on screen first: its picture was drawn by the driver while this frame's
  // engine work ran (with a software rasteriser, on its own threads). This frame is then handed to
  // the driver, which draws it while the next frame runs. A frame that would show what is already
  // on screen is neither drawn nor presented: a still menu or a paused mission costs only its
  // engine frame.
  void drawFrame() {
    followRenderScale();
    DrawList list = layoutFrame();
    if (gate_.shouldDraw(drawListDigest(list))) {
      if (drawnUnshown_) SDL_GL_SwapWindow(w_.window);
      gl_.draw(list);
      drawnUnshown_ = true;
    } else if (drawnUnshown_) {
      SDL_GL_SwapWindow(w_.window);  // the last frame drawn stays on screen from now on
      drawnUnshown_ = false;
    }
    if (screenshotDue_) {
      screenshotDue_ = false;
      std::string file = "patrolmech-" + std::to_string(engine_.frameCount()) + ".png";
      if (!screenshot(file)) std::cerr << "patrolmech: cannot write " << file << "\n";
    }
  }

  // Draws the current frame again and writes it, before any swap, so the back buffer is defined.
  // Next to the picture, FILE.json says where each UI element was drawn, so a test can look there.
  bool screenshot(const std::string& file) {
    DrawList list = render();
    int w = list.targetWidth > 0 ? list.targetWidth : list.width;
    int h = list.targetHeight > 0 ? list.targetHeight : list.height;
    if (!writePng(file, gl_.readPixels(w, h), w, h)) return false;
    std::ofstream(file + ".json") << drawListJson(list).dump(1) << "\n";
    return true;
  }

  bool quit() const { return quit_; }

  // Waits up to `seconds` for the next frame to be due. Events that come meanwhile are kept for
  // the next frame's input, in order, so the wait sleeps through them instead of spinning.
  void waitEvents(double seconds) {
    const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
    const Uint64 end = SDL_GetPerformanceCounter() + static_cast<Uint64>(seconds * ticks);
    for (Uint64 now = SDL_GetPerformanceCounter(); now < end; now = SDL_GetPerformanceCounter()) {
      const int ms = static_cast<int>(std::ceil(static_cast<double>(end - now) * 1000.0 / ticks));
      SDL_Event ev;
      if (SDL_WaitEventTimeout(&ev, std::max(ms, 1))) input_.defer(ev);
    }
  }

  const RedrawGate& gate() const { return gate_; }

  // What the scenario's taps and `expect drawn` see: this window's frame.
  ScenarioRunner::View view() const {
    ScenarioRunner::View v;
    UiRect f = framePixels();
    v.width = static_cast<int>(f.w);
    v.height = static_cast<int>(f.h);
    v.uiScale = pixelsPerUnit();
    return v;
  }

 private:
  // Where the game's landscape frame sits in the window, in window units (clicks and touches
  // come in those), and in the drawable's pixels.
  UiRect frame() const {
    int width = 0, height = 0;
    SDL_GetWindowSize(w_.window, &width, &height);
    return uiLandscapeFrame(static_cast<float>(width), static_cast<float>(height));
  }
  UiRect framePixels() const {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(w_.window, &width, &height);
    return uiLandscapeFrame(static_cast<float>(width), static_cast<float>(height));
  }

  // The UI in the frame's units; input moves its points into the frame first.
  std::vector<UiItem> layout() const {
    UiRect f = frame();
    return layoutUi(engine_, static_cast<int>(f.w), static_cast<int>(f.h));
  }

  // On a high-density display the drawable has more pixels than the window has units; the UI is
  // laid out in units and drawn scaled, so it stays the same size and clicks land where it shows.
  float pixelsPerUnit() const {
    int w = 0, h = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(w_.window, &w, &h);
    SDL_GL_GetDrawableSize(w_.window, &dw, &dh);
    return w > 0 ? static_cast<float>(dw) / static_cast<float>(w) : 1.0f;
  }

  // This frame's list, with the focus drawn; the debug lines are taken into it.
  DrawList layoutFrame() {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(w_.window, &width, &height);
    if (options_.debugPaths) drawPaths();
    UiRect f = framePixels();
    DrawList list = buildDrawList(engine_, static_cast<int>(f.w), static_cast<int>(f.h), pixelsPerUnit());
    if (f.h < static_cast<float>(height)) {
      list.targetWidth = width;
      list.targetHeight = height;
      list.originX = static_cast<int>(f.x);
      list.originY = static_cast<int>(f.y);
    }
    for (UiItem& it : list.ui) it.focused = it.button && it.button.get() == input_.focused().get();
    if (auto* lines = engine_.findExtension<DebugDraw>()) lines->clear();
    return list;
  }

  DrawList render() {
    followRenderScale();
    DrawList list = layoutFrame();
    gl_.draw(list);
    return list;
  }

  // The scale a settings screen (or the command line) set, taken up from the next frame on.
  void followRenderScale() {
    const float scale = engine_.extension<RenderSettings>().scale();
    if (scale == gl_.renderScale()) return;
    gl_.setRenderScale(scale);
    gate_.invalidate();
  }

  // The waypoint curves of every path and the traffic zone, into the debug lines drawn this frame.
  void drawPaths() {
    for (auto& path : engine_.findObjectsOfType<S_WayPointManager>()) {
      std::vector<Vec3> points;
      for (const ObjRef& node : waypoints::nodeList(path->gameObject())) points.push_back(node->position());
      if (points.size() >= 2) S_WayPointManager::DrawCurved(engine_, points);
    }
    for (auto& zone : engine_.findObjectsOfType<S_TrafficManager>()) zone->OnDrawGizmos();
  }

  WindowInput::Actions actions() {
    WindowInput::Actions a;
    a.screenshot = [this] { screenshotDue_ = true; };
    a.quit = [this] { quit_ = true; };
    a.frame = [this] { return frame(); };
    a.windowSize = [this](int& width, int& height) { SDL_GetWindowSize(w_.window, &width, &height); };
    a.exposed = [this] { gate_.invalidate(); };
    a.toggleFullscreen = [this] {
      options_.fullscreen = !options_.fullscreen;
      SDL_SetWindowFullscreen(w_.window, options_.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    };
    // The keys change the same settings as the settings screen, so the screen shows them.
    a.changeVolume = [this](int step) {
      PlayerPrefs& p = engine_.extension<PlayerPrefs>();
      p.setVolume(p.volume + step);
    };
    a.toggleMute = [this] {
      PlayerPrefs& p = engine_.extension<PlayerPrefs>();
      p.setMuted(!p.muted);
    };
    return a;
  }

 public:
#ifdef __EMSCRIPTEN__
  // The page went out of view, as a phone's activity pauses: a mission in play pauses as its own
  // Pause button does (its panel then waits for the player's Resume), held fingers and buttons let
  // go (their up events never come), and the components hear that the app paused.
  void pageHidden() {
    input_.releaseAll();
    input_.clickNamed("Pause");
    engine_.deliverAppPause(true);
  }
  // Back in view, as after an activity resume: the components hear of it, and the picture, which
  // the browser may have dropped meanwhile, is drawn again.
  void pageShown() {
    engine_.deliverAppPause(false);
    gate_.invalidate();
  }
#endif

  // A settings change the engine's own settings do not carry: the renderer's detail.
  void apply(const Options& o) {
    gl_.setDetail(o.lowDetail ? GlDetail::Low : GlDetail::High);
    gate_.invalidate();
  }

 private:
  Engine& engine_;
  GlWindow& w_;
  Options& options_;
  GlRenderer gl_;
  WindowInput input_;
  bool quit_ = false;
  bool screenshotDue_ = false;
  bool drawnUnshown_ = false;  // a frame is drawn in the back buffer, to be swapped in next frame
  RedrawGate gate_;
};

// What a windowed run holds, on the heap: in a page the play loop outlives runWindowed's stack.
struct WindowRun {
  Options opt;  // the window's own options change in play and are kept on the way out
  GlWindow w;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<WindowGame> game;
  int input = 0, draw = 0;
  bool pageHidden = false;  // the page is out of view: no engine frames until it is back

  ~WindowRun() {
    if (engine) {
      engine->removeHook(input);
      engine->removeHook(draw);
    }
    game.reset();  // the GL objects go while the context is current
  }
};

#ifdef __EMSCRIPTEN__
constexpr bool kTunesInBackground = false;  // a page has no thread to make them on
#else
constexpr bool kTunesInBackground = true;
#endif

// Play at real time, with sound (a scenario runs at its fixed frame, faster than real time).
struct Play {
  explicit Play(WindowRun& r)
      : run(r),
        mixer(kTunesInBackground),
        device(configured(mixer, r)),
        frameClock(SDL_GetPerformanceFrequency(), SDL_GetPerformanceCounter()) {
    sound = run.engine->addHook(Engine::Hook::FrameEnd, [this](double) { mixer.update(*run.engine); });
  }
  ~Play() { run.engine->removeHook(sound); }
  static AudioMixer& configured(AudioMixer& mixer, WindowRun& r) {
    applyMixOptions(*r.engine, r.opt);  // before the device starts pulling from the mixer
    return mixer;
  }
  // One frame; false once the player has quit.
  bool step() {
    const double dt = frameClock.step(SDL_GetPerformanceCounter());
    if (run.pageHidden) return true;  // the time out of view passes unplayed
    if (dt > 0) run.engine->runFrame(dt);
    return !run.game->quit() && !run.engine->app().quitRequested();
  }

  WindowRun& run;
  AudioMixer mixer;
  SdlAudio device;
  FrameClock frameClock;
  int sound = 0;
};

#ifndef __EMSCRIPTEN__
// What the player changed in play is kept with the window's options (a page keeps none: its size
// is the page's).
void saveWindow(WindowRun& r) {
  Options& opt = r.opt;
  Engine& engine = *r.engine;
  // The keys and the settings screen change these in play; they are kept with the window's.
  opt.volume = engine.extension<MixSettings>().masterVolume();
  opt.musicVolume = engine.extension<MixSettings>().musicVolume();
  // A scale changed in play is kept; one never set stays the renderer's default.
  if (const float scale = engine.extension<RenderSettings>().scale();
      opt.renderScale || scale != RenderSettings::kDefaultScale)
    opt.renderScale = scale;
  if (!opt.fullscreen) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(r.w.window, &ww, &wh);
    opt.window = std::to_string(ww) + "x" + std::to_string(wh);
  }
  std::string notice;
  if (std::string e = saveWindowOptions(opt, &notice); !e.empty()) std::cerr << "patrolmech: " << e << "\n";
  if (!notice.empty()) std::cerr << "patrolmech: " << notice << "\n";
}
#endif

int runScenario(WindowRun& r) {
  Engine& engine = *r.engine;
  std::unique_ptr<AudioRecorder> recorder;
  if (!r.opt.audioFile.empty() && !(recorder = recordAudio(engine, r.opt))) return 2;
  ScenarioRunner runner(engine, std::cout, std::cerr);
  registerScenarioCommands(runner);
  runner.setView([&] { return r.game->view(); });
  runner.addCommand("screenshot", {1, 1, nullptr, [&](const ScenarioRunner::Args& a) {
                                     if (!r.game->screenshot(a[0].text))
                                       runner.bad("cannot write " + a[0].text);
                                   }});
  int code = runner.runFile(r.opt.scenario);
  if (recorder && !recorder->finish().empty()) {
    std::cerr << "patrolmech: " << recorder->error() << "\n";
    if (code == 0) code = 2;
  }
  return code;
}

#ifdef __EMSCRIPTEN__
// The game a page-level test looks into while it plays (there is one a page).
WindowRun* pageRun = nullptr;
// The play's network events (requests, replies, links opened), for a test to set beside a native
// run's: kept from the start, up to a bound.
nlohmann::json pageEvents = nlohmann::json::array();
constexpr size_t kPageEventsKept = 500;
#endif

}  // namespace

#ifdef __EMSCRIPTEN__
// For tests of the page: the scene, and where PATH's button is drawn (its centre in the page's CSS
// pixels, which are the window's units), as JSON. Reads only; the test taps with real touches.
extern "C" EMSCRIPTEN_KEEPALIVE const char* pm_page_probe(const char* path) {
  static std::string out;
  nlohmann::json j;
  if (!pageRun || !pageRun->engine) return "{}";
  Engine& engine = *pageRun->engine;
  j["scene"] = engine.activeSceneName();
  j["frame"] = engine.frameCount();
  j["timeScale"] = engine.timeScale();
  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(pageRun->w.window, &dw, &dh);
  j["drawable"] = {dw, dh};
  j["drawn"] = false;
  if (ObjRef obj = engine.find(path ? path : "")) {
    int w = 0, h = 0;
    SDL_GetWindowSize(pageRun->w.window, &w, &h);
    const std::vector<UiItem> items = layoutUi(engine, w, h);
    for (const UiItem& it : items) {
      if (it.object.get() != obj.get() || it.rect.w <= 0 || it.rect.h <= 0) continue;
      const float x = it.rect.x + it.rect.w / 2, y = it.rect.y + it.rect.h / 2;
      j["drawn"] = true;
      j["x"] = x;
      j["y"] = y;
      // What a finger there would reach now: this button, or something over it.
      Ref<Button> top = hitTest(items, x, y);
      j["tappable"] = it.button && top.get() == it.button.get() && it.button->accepts();
      break;
    }
  }
  out = j.dump();
  return out.c_str();
}

// The play's network events so far, as a JSON array of transcript events.
extern "C" EMSCRIPTEN_KEEPALIVE const char* pm_page_events() {
  static std::string out;
  out = pageEvents.dump();
  return out.c_str();
}

// The page's visibility (index.html calls this from its visibilitychange handler, between frames):
// hidden pauses the game and its frames, shown resumes both. The browser's main loop itself keeps
// going (this emscripten's pause of it ends the program at the next animation frame); a hidden
// page gets none anyway. The page flushes the store and suspends the sound itself.
extern "C" EMSCRIPTEN_KEEPALIVE void pm_page_visibility(int hidden) {
  if (!pageRun || !pageRun->game || pageRun->pageHidden == (hidden != 0)) return;
  pageRun->pageHidden = hidden != 0;
  if (hidden)
    pageRun->game->pageHidden();
  else
    pageRun->game->pageShown();
}
#endif

int runWindowed(const Options& options, const std::function<bool(Engine&)>& setUp) {
  auto run = std::make_unique<WindowRun>();
  WindowRun& r = *run;
  r.opt = options;
  int width = 1280, height = 720;
  if (!r.opt.window.empty()) std::sscanf(r.opt.window.c_str(), "%dx%d", &width, &height);

  std::string error;
  if (!r.w.open("Patrol Mech", width, height,
                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                    (r.opt.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0),
                &error)) {
    std::cerr << "patrolmech: " << error << "\n";
    return 2;
  }
  SDL_GL_SetSwapInterval(r.opt.vsync && r.opt.scenario.empty() ? 1 : 0);

  bool scripted = !r.opt.scenario.empty();
  EngineConfig config;
  config.settingsFile = settingsFile(r.opt.dataDir).string();
  config.headless = scripted;  // a scripted run opens no links, as headless runs do
  config.echoErrors = true;
  r.engine = std::make_unique<Engine>(config);
  Engine& engine = *r.engine;
  registerGame(engine, r.opt);
  if (r.opt.renderScale) engine.extension<RenderSettings>().setScale(*r.opt.renderScale);
  if (setUp && !setUp(engine)) return 2;
  r.game = std::make_unique<WindowGame>(engine, r.w, r.opt, scripted);
  WindowGame* game = r.game.get();
  connectPlayerSettings(engine, r.opt, scripted, [game](const Options& o) { game->apply(o); });
  r.input = engine.addHook(Engine::Hook::Input, [game](double) { game->pollEvents(); });
  r.draw = engine.addHook(Engine::Hook::FrameEnd, [game](double) { game->drawFrame(); });

  if (scripted) return runScenario(r);

  auto play = std::make_unique<Play>(r);
#ifdef __EMSCRIPTEN__
  engine.transcript().addSink([](const nlohmann::json& e) {
    const std::string kind = e.value("kind", "");
    if ((kind == "http" || kind == "http-reply" || kind == "url") && pageEvents.size() < kPageEventsKept)
      pageEvents.push_back(e);
  });
#endif
  engine.loadSceneNow(0);
#ifdef __EMSCRIPTEN__
  // The browser calls each frame at its animation frame, and draws only what changed as the window
  // does; the run stays for as long as the page.
  pageRun = run.release();
  emscripten_set_main_loop_arg(
      [](void* p) {
        if (!static_cast<Play*>(p)->step()) emscripten_cancel_main_loop();
      },
      play.release(), 0, 1);
  return 0;
#else
  const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
  auto clock = [&] { return static_cast<double>(SDL_GetPerformanceCounter()) / ticks; };
  SDL_DisplayMode mode{};
  FramePacer pacer(SDL_GetCurrentDisplayMode(0, &mode) == 0 ? mode.refresh_rate : 60);
  for (;;) {
    const double now = clock();
    if (!play->step()) break;
    if (double wait = pacer.waitFor(now, clock()); wait > 0) game->waitEvents(wait);
  }
  play.reset();
  saveWindow(r);
  return 0;
#endif
}

}  // namespace pm
