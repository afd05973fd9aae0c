#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/graphics/texture.h"

namespace bs {

class World;

// The World's textures by name (world.Context<TextureRegistry>()): content registers an image
// once, materials name it, and the renderer uploads it once and draws it as often as it likes.
class TextureRegistry {
 public:
  static TextureRegistry& Of(World& world);

  // Adds the image, or replaces the one of that name (whoever holds the old one keeps it).
  // Refused (nullptr) unless the size is at least 1 x 1 and rgba holds width * height pixels.
  TextureHandle Register(std::string_view name, int width, int height,
                         std::vector<std::uint8_t> rgba);
  // nullptr for an unknown name.
  TextureHandle Find(std::string_view name) const;

 private:
  std::map<std::string, TextureHandle, std::less<>> textures_;
};

}  // namespace bs
