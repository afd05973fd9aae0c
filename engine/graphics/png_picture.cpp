/*
 * Turns the bytes of a PNG into an RGBA texture and files it under a name. Decode checks
 * signature, length and picture size before it unpacks pixels; each refusal returns nullptr with a
 * reason in error, which success leaves untouched. Register asks the registry first and decodes
 * only for a name it lacks.
 */
#include "engine/graphics/png_picture.h"

#include <stb/stb_image.h>

#include <climits>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/graphics/texture_registry.h"

namespace bs::png_picture {
namespace {

constexpr unsigned char kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr int kChannels = 4;

}  // namespace

TextureHandle Decode(std::string_view name, std::span<const std::uint8_t> bytes,
                     std::string& error) {
  // Length is tested first so that memcmp stays within a short input. stb_image reads other
  // formats too; the signature limits this to PNG.
  if (bytes.size() < sizeof(kPngSignature) ||
      std::memcmp(bytes.data(), kPngSignature, sizeof(kPngSignature)) != 0) {
    error = "not a PNG file";
    return nullptr;
  }
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    error = "the file is too large";
    return nullptr;
  }
  const int length = static_cast<int>(bytes.size());
  int width = 0;
  int height = 0;
  int channels = 0;
  // Gets the size without unpacking, so an oversized picture is refused before its pixels are
  // allocated.
  if (stbi_info_from_memory(bytes.data(), length, &width, &height, &channels) == 0) {
    error = std::string("unreadable PNG: ") + stbi_failure_reason();
    return nullptr;
  }
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
    error = "a picture of " + std::to_string(width) + " x " + std::to_string(height) +
            " pixels; at most " + std::to_string(kMaxSide) + " on a side";
    return nullptr;
  }
  // stb's buffer must go back through stbi_image_free. kChannels asks for four bytes a pixel
  // whatever the file holds; channels only receives the file's own count.
  std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
      stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, kChannels),
      stbi_image_free);
  if (pixels == nullptr) {
    error = std::string("unreadable PNG: ") + stbi_failure_reason();
    return nullptr;
  }
  auto texture = std::make_shared<Texture>();
  texture->name = std::string(name);
  texture->width = width;
  texture->height = height;
  texture->rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                       kChannels);
  // A PNG's first row is its top one; a texture's first row is its bottom one.
  const std::size_t row_bytes = static_cast<std::size_t>(width) * kChannels;
  // For height 3, rows 0, 1, 2 land at 2, 1, 0.
  for (int row = 0; row < height; ++row) {
    std::memcpy(texture->rgba.data() + static_cast<std::size_t>(height - 1 - row) * row_bytes,
                pixels.get() + static_cast<std::size_t>(row) * row_bytes, row_bytes);
  }
  return texture;
}

TextureHandle Register(World& world, std::string_view name, std::span<const std::uint8_t> bytes,
                       std::string& error) {
  TextureRegistry& registry = TextureRegistry::Of(world);
  // A known name wins without a look at bytes, even if they differ.
  if (TextureHandle known = registry.Find(name)) return known;
  TextureHandle decoded = Decode(name, bytes, error);
  if (decoded == nullptr) return nullptr;
  return registry.Register(name, decoded->width, decoded->height, decoded->rgba);
}

}  // namespace bs::png_picture
