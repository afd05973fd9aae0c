/*
 * Turns a vertex and a fragment source into one linked GL program and remembers its uniform
 * locations by name. Build compiles each stage, then links; the first step to fail puts its log in
 * error and ends the build. Use and Uniform work on the program Build made, with the same GL
 * context current.
 */
#include "render/shader_program.h"

#include <GLES3/gl3.h>

#include <vector>

namespace bs {
namespace {

GLuint Compile(GLenum kind, const char* source, std::string& error) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // The length GL reports counts the closing null; with no log, one zero byte still makes a valid
  // empty string.
  std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1));
  glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
  error =
      std::string(kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log.data();
  glDeleteShader(shader);
  return 0;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
  if (program_ != 0) glDeleteProgram(program_);
}

bool ShaderProgram::Build(const char* vertex_source, const char* fragment_source,
                          std::string& error) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertex_source, error);
  if (vs == 0) return false;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment_source, error);
  if (fs == 0) {
    glDeleteShader(vs);
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // Attached shaders are only marked for deletion here; GL frees them once the program goes.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (ok == GL_TRUE) return true;
  char log[1024] = {};
  glGetProgramInfoLog(program_, sizeof(log), nullptr, log);
  error = std::string("link: ") + log;
  glDeleteProgram(program_);
  program_ = 0;
  return false;
}

void ShaderProgram::Use() const {
  glUseProgram(program_);
}

int ShaderProgram::Uniform(const char* name) {
  auto it = uniforms_.find(name);
  if (it != uniforms_.end()) return it->second;
  int location = glGetUniformLocation(program_, name);
  // A -1 is stored too, so an unused name asks GL only once.
  uniforms_.emplace(name, location);
  return location;
}

}  // namespace bs
