#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/graphics/texture.h"

namespace bs {

class World;

// Pictures the game carries as PNG files, made textures of the World's texture registry so that
// an image widget naming them draws them.
namespace png_picture {

// Pictures larger than this on a side are refused before they are unpacked.
inline constexpr int kMaxSide = 4096;

// The picture as a texture (rows from the bottom up, as textures keep them); nullptr, with the
// reason in error, when the bytes are not a PNG picture of at most kMaxSide on a side.
TextureHandle Decode(std::string_view name, std::span<const std::uint8_t> bytes,
                     std::string& error);

// The registered texture of that name, decoding and registering the bytes the first time;
// nullptr, with the reason in error, when they do not decode.
TextureHandle Register(World& world, std::string_view name, std::span<const std::uint8_t> bytes,
                       std::string& error);

}  // namespace png_picture
}  // namespace bs
