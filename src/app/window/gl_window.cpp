/*
 * Opens an SDL window with a current OpenGL ES 3.0 context and, on destruction, takes down
 * whatever part of that was reached.
 */
#include "app/window/gl_window.h"

namespace pm {

GlWindow::~GlWindow() {
  // The context goes before its window. After a failed open() the null checks skip what was not
  // made.
  if (context) SDL_GL_DeleteContext(context);
  if (window) SDL_DestroyWindow(window);
  SDL_Quit();
}

bool GlWindow::open(const char* title, int width, int height, Uint32 extraFlags, std::string* error) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    *error = std::string("no display for the window: ") + SDL_GetError();
    return false;
  }
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
  // SDL reads these attributes when it creates the window and context, so they have to be set
  // first.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                            SDL_WINDOW_OPENGL | extraFlags);
  if (!window || !(context = SDL_GL_CreateContext(window))) {
    *error = std::string("cannot open an OpenGL ES 3.0 window: ") + SDL_GetError();
    return false;
  }
  SDL_GL_MakeCurrent(window, context);
  return true;
}

}  // namespace pm
