// An SDL window with an OpenGL ES 3.0 context made current, as the game and the render bench
// both open it. Closing it shuts SDL down.
#pragma once

#include <SDL.h>

#include <string>

namespace pm {

struct GlWindow {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;

  GlWindow() = default;
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;
  ~GlWindow();

  // Starts SDL's video and opens the window; false with *error saying why.
  bool open(const char* title, int width, int height, Uint32 extraFlags, std::string* error);
};

}  // namespace pm
