#include "platform/render/gl/gl_program.h"

#include <GLES3/gl3.h>

#include <optional>
#include <stdexcept>
#include <string>

namespace pm {

namespace {
// Nothing when the shader's or program's `status` is set, else its info log (which may be empty).
// Shaders and programs answer through functions of the same shape.
template <class GetInt, class GetLog>
std::optional<std::string> failureOf(unsigned id, GLenum status, GetInt getInt, GetLog getLog) {
  GLint ok = 0;
  getInt(id, status, &ok);
  if (ok) return std::nullopt;
  char log[1024] = {};
  getLog(id, sizeof log, nullptr, log);
  return std::string(log);
}

unsigned compile(GLenum type, const char* src, const char* what) {
  unsigned s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  if (auto log = failureOf(s, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog)) {
    glDeleteShader(s);
    throw std::runtime_error(std::string(what) + " shader: " + *log);
  }
  return s;
}
}  // namespace

unsigned buildGlProgram(const char* vertexSource, const char* fragmentSource, const char* what) {
  unsigned v = compile(GL_VERTEX_SHADER, vertexSource, what);
  unsigned f = 0;
  try {
    f = compile(GL_FRAGMENT_SHADER, fragmentSource, what);
  } catch (...) {
    glDeleteShader(v);
    throw;
  }
  unsigned p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  glDeleteShader(v);
  glDeleteShader(f);
  if (auto log = failureOf(p, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog)) {
    glDeleteProgram(p);
    throw std::runtime_error(std::string(what) + " shader program does not link: " + *log);
  }
  return p;
}

}  // namespace pm
