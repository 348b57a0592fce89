/*
 * Compiles a vertex and a fragment shader and links them into a program the caller owns. Each
 * failure path deletes the GL objects made so far before it throws with the info log.
 */
#include "platform/render/gl/gl_program.h"

#include <GLES3/gl3.h>

#include <stdexcept>
#include <string>

namespace pm {

namespace {
unsigned compile(GLenum type, const char* src, const char* what) {
  unsigned s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    glDeleteShader(s);
    throw std::runtime_error(std::string(what) + " shader: " + log);
  }
  return s;
}
}  // namespace

unsigned buildGlProgram(const char* vertexSource, const char* fragmentSource, const char* what) {
  unsigned v = compile(GL_VERTEX_SHADER, vertexSource, what);
  unsigned f = 0;
  // If the fragment shader fails, compile() has deleted only its own shader, so the vertex shader
  // is released here.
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
  // An attached shader is only marked for deletion and goes when the program does, so this holds
  // whether or not linking worked.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    glDeleteProgram(p);
    throw std::runtime_error(std::string(what) + " shader program does not link: " + log);
  }
  return p;
}

}  // namespace pm
