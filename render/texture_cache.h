#pragma once

#include <memory>
#include <unordered_map>

#include "engine/graphics/texture.h"

namespace bs {

// Uploads each registered texture once, with its mip-maps, tiling in both directions; textures
// that are gone are freed by Collect.
class TextureCache {
 public:
  TextureCache() = default;
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The GL texture of the image.
  unsigned int Get(const TextureHandle& texture);
  // Frees the GPU copies of textures nobody holds any more.
  void Collect();

 private:
  struct Entry {
    std::weak_ptr<const Texture> texture;
    unsigned int gl = 0;
  };
  static unsigned int Upload(const Texture& texture);

  std::unordered_map<const Texture*, Entry> entries_;
};

}  // namespace bs
