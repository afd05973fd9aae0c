/*
 * Stores checked pixel data as a shared read-only texture that is later found by name.
 */
#include "engine/graphics/texture_registry.h"

#include <memory>

#include "engine/core/world.h"

namespace bs {

TextureRegistry& TextureRegistry::Of(World& world) {
  return world.Context<TextureRegistry>();
}

TextureHandle TextureRegistry::Register(std::string_view name, int width, int height,
                                        std::vector<std::uint8_t> rgba) {
  // The sides are tested first, so no negative one is cast to an unsigned size. A 2 x 3 image
  // needs exactly 24 bytes.
  if (width < 1 || height < 1 ||
      rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u) {
    return nullptr;
  }
  auto texture = std::make_shared<Texture>();
  texture->name = std::string(name);
  texture->width = width;
  texture->height = height;
  texture->rgba = std::move(rgba);
  TextureHandle handle = texture;
  textures_.insert_or_assign(texture->name, handle);
  return handle;
}

TextureHandle TextureRegistry::Find(std::string_view name) const {
  // The map's transparent comparison lets a string_view be looked up directly.
  auto it = textures_.find(name);
  return it == textures_.end() ? nullptr : it->second;
}

}  // namespace bs
