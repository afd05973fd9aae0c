#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bs {

// Pixels read back from the framebuffer: rows from the top, RGBA8.
struct Screenshot {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  // The pixel at x, y counted from the bottom-left corner (as the game's screen points).
  const std::uint8_t* At(int x, int y) const {
    return &rgba[(static_cast<std::size_t>(height - 1 - y) * width + x) * 4];
  }
};

// Reads the current framebuffer of the current GL context.
Screenshot ReadFramebuffer(int width, int height);
// Writes a PNG; false with the reason in error when the file cannot be written.
bool WritePng(const Screenshot& shot, const std::string& path, std::string& error);

}  // namespace bs
