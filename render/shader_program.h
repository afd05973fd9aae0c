#pragma once

#include <string>
#include <unordered_map>

namespace bs {

// A linked GLSL ES 3.00 program with its uniform locations looked up once each.
class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // False with the compiler's or linker's message in error.
  bool Build(const char* vertex_source, const char* fragment_source, std::string& error);
  void Use() const;
  // -1 for a uniform the program does not use.
  int Uniform(const char* name);
  unsigned int id() const { return program_; }

 private:
  unsigned int program_ = 0;
  std::unordered_map<std::string, int> uniforms_;
};

}  // namespace bs
