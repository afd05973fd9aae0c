#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace bs {

// A file the game carries inside its program (pictures of its adverts): its name without folder
// or extension, and its bytes.
struct BundledFile {
  std::string_view name;
  std::span<const std::uint8_t> bytes;
};

// The bytes of the file of that name in the table, if it has one.
inline std::optional<std::span<const std::uint8_t>> FindBundledFile(
    std::span<const BundledFile> table, std::string_view name) {
  for (const BundledFile& file : table) {
    if (file.name == name) return file.bytes;
  }
  return std::nullopt;
}

}  // namespace bs
