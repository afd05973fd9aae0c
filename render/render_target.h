#pragma once

namespace bs {

// A framebuffer of the renderer's own: a colour texture that later passes read (filtered,
// clamped at its edges) and a depth buffer. The sea's mirror is drawn into one, and so is the
// 3D view at the graphics levels that draw it below the screen's size.
class RenderTarget {
 public:
  RenderTarget() = default;
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  // Binds the target at this size: made on the first call, its buffers remade on a new size.
  void Bind(int width, int height);

  // Nothing to read before the first Bind.
  bool made() const { return fbo_ != 0; }
  unsigned int texture() const { return color_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  unsigned int fbo_ = 0;
  unsigned int color_ = 0;
  unsigned int depth_ = 0;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace bs
