#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace bs {

// An image that materials name as their main texture: RGBA, 8 bits a channel, drawn by our own
// content code. Rows run from the bottom (texture v = 0) up, pixels left to right (u = 0 first).
struct Texture {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes
};

using TextureHandle = std::shared_ptr<const Texture>;

}  // namespace bs
