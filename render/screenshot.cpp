/*
 * Copies the framebuffer into memory as opaque RGBA8 with the top row first, and encodes such a
 * copy as a PNG, reporting failure through a bool and a message.
 */
#include "render/screenshot.h"

#include <GLES3/gl3.h>
#include <stb/stb_image_write.h>

#include <cstring>

namespace bs {

Screenshot ReadFramebuffer(int width, int height) {
  Screenshot shot;
  // A size below one returns the empty shot, width and height 0, which WritePng refuses.
  if (width < 1 || height < 1) return shot;
  shot.width = width;
  shot.height = height;
  std::vector<std::uint8_t> bottom_up(static_cast<std::size_t>(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottom_up.data());
  shot.rgba.resize(bottom_up.size());
  std::size_t row = static_cast<std::size_t>(width) * 4;
  // GL delivers the bottom row first: with height 3, output row 0 comes from source row 2.
  for (int y = 0; y < height; ++y) {
    std::memcpy(&shot.rgba[static_cast<std::size_t>(y) * row],
                &bottom_up[static_cast<std::size_t>(height - 1 - y) * row], row);
  }
  // The window's alpha says nothing about the picture.
  for (std::size_t i = 3; i < shot.rgba.size(); i += 4) shot.rgba[i] = 255;
  return shot;
}

bool WritePng(const Screenshot& shot, const std::string& path, std::string& error) {
  if (shot.width < 1 || shot.height < 1) {
    error = "nothing was drawn to save";
    return false;
  }
  if (stbi_write_png(path.c_str(), shot.width, shot.height, 4, shot.rgba.data(), shot.width * 4) ==
      0) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace bs
