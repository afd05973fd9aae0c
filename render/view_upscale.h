#pragma once

#include <string>

#include "render/shader_program.h"

namespace bs {

class RenderTarget;

// Brings the 3D view, drawn at a share of the screen's size, up to the screen's pixels,
// filtered. It covers every pixel, so the screen needs no clearing first.
class ViewUpscale {
 public:
  ViewUpscale() = default;
  ~ViewUpscale();
  ViewUpscale(const ViewUpscale&) = delete;
  ViewUpscale& operator=(const ViewUpscale&) = delete;

  bool Init(std::string& error);
  // Draws the view into the bound framebuffer over width x height pixels.
  void Draw(const RenderTarget& view, int width, int height);

 private:
  ShaderProgram program_;
  unsigned int empty_vao_ = 0;
};

}  // namespace bs
