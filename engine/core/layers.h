#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace bs {

// A set of layers, one bit per layer (bit n = layer n), as ray casts and cameras take it.
using LayerMask = std::uint32_t;
inline constexpr LayerMask kEverythingMask = 0xffffffffu;
inline constexpr LayerMask LayerBit(int layer) {
  return layer >= 0 && layer < 32 ? (LayerMask{1} << layer) : LayerMask{0};
}

// The World's 32 layer names. Layers 0, 1, 2, 4 and 5 carry the usual built-in names
// ("Default", "TransparentFX", "Ignore Raycast", "Water", "UI"); the game names the others.
class Layers {
 public:
  static constexpr int kCount = 32;

  Layers();
  // "" for an unnamed layer or a number outside 0..31.
  const std::string& LayerToName(int layer) const;
  // -1 when no layer has the name.
  int NameToLayer(std::string_view name) const;
  // False for a number outside 0..31.
  bool SetName(int layer, std::string name);
  // The mask of the named layers; unknown names add nothing.
  LayerMask GetMask(std::initializer_list<std::string_view> names) const;

 private:
  std::array<std::string, kCount> names_;
};

}  // namespace bs
