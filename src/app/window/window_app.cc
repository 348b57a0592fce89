/*
 * Runs the game in an SDL window, either from a scenario file or as a live loop. Both ways share
 * two engine hooks: one turns SDL events into button clicks and input state at the input stage,
 * the other draws and swaps at the end of the frame. Live play feeds the engine measured time
 * until the player or the game quits. The window has to outlive the renderer, whose GL objects
 * need its context, so the shutdown order matters.
 */
#include "app/window/window_app.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/game.h"
#include "app/window/ui_layout.h"
#include "platform/input/input_state.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/scenario/scenario_runner.h"
#include "platform/settings/data_dir.h"

namespace pm {

namespace {

// Owns SDL for the run. Null members are skipped, so each early return after a partial start still
// cleans up.
struct Window {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  ~Window() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
};

// Clicks the first button on an active object of that name that takes clicks (the HUD's own).
void clickNamed(Engine& engine, std::string_view name) {
  for (auto& b : engine.findObjectsOfType<Button>()) {
    if (b->gameObject().name() == name && b->accepts()) {
      // Returns straight after the click, so the loop does not go on over buttons that the handler
      // may have changed.
      b->click();
      return;
    }
  }
}

class WindowGame {
 public:
  WindowGame(Engine& engine, Window& w, bool scripted) : engine_(engine), w_(w), scripted_(scripted) {}

  void pollEvents() {
    // Summed over this frame's motion events and starting at zero, so the mouse axes fall back to
    // 0 when the mouse rests.
    float mouseX = 0, mouseY = 0;
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
      switch (ev.type) {
        case SDL_QUIT: quit_ = true; break;
        case SDL_KEYDOWN:
          // A held key sends repeats; dropping them makes each press act once.
          if (ev.key.repeat) break;
          // Tested before the scripted check, so F12 works during a scenario too. The picture
          // itself is taken in drawFrame().
          if (ev.key.keysym.sym == SDLK_F12) screenshotDue_ = true;
          if (scripted_) break;  // a scenario owns the controls
          switch (ev.key.keysym.sym) {
            case SDLK_ESCAPE: clickNamed(engine_, "Pause"); break;
            case SDLK_t: clickNamed(engine_, "FormSwitch"); break;
            case SDLK_l: clickNamed(engine_, "PoliceLights"); break;
            case SDLK_c: clickNamed(engine_, "ControlScheme"); break;
            default: break;
          }
          break;
        case SDL_MOUSEMOTION:
          mouseX += static_cast<float>(ev.motion.xrel) * 0.1f;
          // SDL's y grows downward, so it is subtracted to make an upward move positive: 10 pixels
          // up add 1.0.
          mouseY -= static_cast<float>(ev.motion.yrel) * 0.1f;
          break;
        case SDL_MOUSEBUTTONDOWN:
          if (!scripted_ && ev.button.button == SDL_BUTTON_LEFT) {
            // Remembers the button pressed; the click waits for the release.
            pressed_ = hitTest(layout(), static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
            if (pressed_) pressed_->pressDown();
          }
          break;
        case SDL_MOUSEBUTTONUP:
          if (!scripted_ && ev.button.button == SDL_BUTTON_LEFT && pressed_) {
            // Cleared before the handlers run, so no press is left pending whatever they do. The
            // click needs the release to be over the same button, looked up in a fresh layout, so
            // dragging off cancels it.
            Ref<Button> b = pressed_;
            pressed_ = {};
            b->release();
            if (hitTest(layout(), static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)).get() == b.get()) {
              b->click();
            }
          }
          break;
        default: break;
      }
    }
    if (scripted_) return;
    const Uint8* k = SDL_GetKeyboardState(nullptr);
    // Opposite directions are subtracted, so holding both gives 1 - 1 = 0.
    auto key = [&](SDL_Scancode a, SDL_Scancode b) { return k[a] || k[b] ? 1.0f : 0.0f; };
    InputState& in = engine_.extension<InputState>();
    in.setAxis("Horizontal", key(SDL_SCANCODE_RIGHT, SDL_SCANCODE_D) - key(SDL_SCANCODE_LEFT, SDL_SCANCODE_A));
    in.setAxis("Vertical", key(SDL_SCANCODE_UP, SDL_SCANCODE_W) - key(SDL_SCANCODE_DOWN, SDL_SCANCODE_S));
    in.setAxis("MouseX", mouseX);
    in.setAxis("MouseY", mouseY);
    // While a press that began on a button is held, the left mouse button does not also fire.
    bool overUi = static_cast<bool>(pressed_);
    in.setHeld("Fire", k[SDL_SCANCODE_F] || k[SDL_SCANCODE_LCTRL] ||
                           (!overUi && (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK)));
    in.setHeld("Missile", k[SDL_SCANCODE_Q] || (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_RMASK));
    in.setHeld("Brake", k[SDL_SCANCODE_SPACE]);
    in.setHeld("Jump", k[SDL_SCANCODE_E]);
  }

  void drawFrame() {
    render();
    // Comes before the swap, as the back buffer's content is undefined afterwards.
    if (screenshotDue_) {
      screenshotDue_ = false;
      std::string file = "patrolmech-" + std::to_string(engine_.frameCount()) + ".png";
      if (!screenshot(file)) std::cerr << "patrolmech: cannot write " << file << "\n";
    }
    SDL_GL_SwapWindow(w_.window);
  }

  // Draws the current frame again and writes it, before any swap, so the back buffer is defined.
  // Next to the picture, FILE.json says where each UI element was drawn, so a test can look there.
  bool screenshot(const std::string& file) {
    render();
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(w_.window, &width, &height);
    if (!writePng(file, gl_.readPixels(width, height), width, height)) return false;
    nlohmann::json items = nlohmann::json::array();
    // Indexed by the value of UiItem::Kind, so the names must stay in that enum's order.
    const char* kinds[] = {"panel", "bar", "button", "label", "minimap", "compass"};
    for (const UiItem& it : layoutUi(engine_, width, height)) {
      std::string path;
      // Walks from the object to the root, putting each name in front: a Label under Panel under
      // Canvas reads "Canvas/Panel/Label". An item without an object gets an empty path.
      for (GameObject* g = it.object.get(); g; g = g->parent().get()) path = g->name() + (path.empty() ? "" : "/" + path);
      items.push_back({{"path", path},
                       {"kind", kinds[static_cast<int>(it.kind)]},
                       {"text", it.text},
                       {"rect", {it.rect.x, it.rect.y, it.rect.w, it.rect.h}}});
    }
    std::ofstream(file + ".json") << items.dump(1) << "\n";
    return true;
  }

  bool quit() const { return quit_; }

 private:
  // Laid out in window units because mouse events use them; render() uses the drawable's pixels
  // instead.
  std::vector<UiItem> layout() const {
    int width = 0, height = 0;
    SDL_GetWindowSize(w_.window, &width, &height);
    return layoutUi(engine_, width, height);
  }
  void render() {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(w_.window, &width, &height);
    gl_.draw(engine_, layoutUi(engine_, width, height), width, height);
  }

  Engine& engine_;
  Window& w_;
  bool scripted_;
  GlRenderer gl_;
  // The button the left mouse button went down on, empty when none is held.
  Ref<Button> pressed_;
  bool quit_ = false;
  bool screenshotDue_ = false;
};

}  // namespace

// Returns 2 when the window or the set-up fails, otherwise the scenario's code, or 0 after live
// play.
int runWindowed(const Options& opt, const std::function<bool(Engine&)>& setUp) {
  int width = 1280, height = 720;
  // Numbers that do not parse keep their defaults: "800" gives 800 x 720.
  if (!opt.window.empty()) std::sscanf(opt.window.c_str(), "%dx%d", &width, &height);

  // Declared before the engine and the game, so it is destroyed after them on each way out.
  Window w;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::cerr << "patrolmech: no display for the window: " << SDL_GetError() << "\n";
    return 2;
  }
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  Uint32 flags = SDL_WINDOW_OPENGL | (opt.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  w.window = SDL_CreateWindow("Patrol Mech", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!w.window || !(w.context = SDL_GL_CreateContext(w.window))) {
    std::cerr << "patrolmech: cannot open an OpenGL ES 3.0 window: " << SDL_GetError() << "\n";
    return 2;
  }
  SDL_GL_MakeCurrent(w.window, w.context);
  // A scenario runs without vsync, so its frames do not wait for the display.
  SDL_GL_SetSwapInterval(opt.vsync && opt.scenario.empty() ? 1 : 0);

  bool scripted = !opt.scenario.empty();
  EngineConfig config;
  config.settingsFile = settingsFile(opt.dataDir).string();
  config.headless = scripted;  // a scripted run opens no links, as headless runs do
  config.echoErrors = true;
  Engine engine(config);
  registerGame(engine, opt);
  if (setUp && !setUp(engine)) return 2;
  // Built only now because its renderer needs the current context.
  auto game = std::make_unique<WindowGame>(engine, w, scripted);
  int input = engine.addHook(Engine::Hook::Input, [&](double) { game->pollEvents(); });
  int draw = engine.addHook(Engine::Hook::FrameEnd, [&](double) { game->drawFrame(); });

  int code = 0;
  if (scripted) {
    ScenarioRunner runner(engine, std::cout, std::cerr);
    registerScenarioCommands(runner);
    runner.addCommand("screenshot", {1, 1, nullptr, [&](const ScenarioRunner::Args& a) {
                                       if (!game->screenshot(a[0].text)) runner.bad("cannot write " + a[0].text);
                                     }});
    code = runner.runFile(opt.scenario);
  } else {
    // Started before the clock is read, so loading the first scene does not count towards the
    // first frame's time.
    engine.loadSceneNow(0);
    Uint64 last = SDL_GetPerformanceCounter();
    while (!game->quit()) {
      Uint64 now = SDL_GetPerformanceCounter();
      double dt = static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency());
      last = now;
      // A 2 second stall advances the game by 0.1, and a 0.2 millisecond frame by 0.001.
      engine.runFrame(std::clamp(dt, 0.001, 0.1));  // a stall does not become one huge step
      if (engine.app().quitRequested()) break;
    }
  }
  // The hooks reach the game through a reference to this pointer, so they go before it is reset.
  engine.removeHook(input);
  engine.removeHook(draw);
  game.reset();  // the GL objects go while the context is current
  return code;
}

}  // namespace pm
