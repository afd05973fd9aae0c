/*
 * Maps layer numbers to names and back over a fixed array, where an empty string marks an unnamed
 * layer.
 */
#include "engine/core/layers.h"

#include <utility>

namespace bs {

Layers::Layers() {
  names_[0] = "Default";
  names_[1] = "TransparentFX";
  names_[2] = "Ignore Raycast";
  names_[4] = "Water";
  names_[5] = "UI";
}

const std::string& Layers::LayerToName(int layer) const {
  static const std::string kNone;
  return layer >= 0 && layer < kCount ? names_[layer] : kNone;
}

int Layers::NameToLayer(std::string_view name) const {
  // Without this, an empty name would match the first unnamed layer.
  if (name.empty()) return -1;
  for (int i = 0; i < kCount; ++i) {
    if (names_[i] == name) return i;
  }
  return -1;
}

bool Layers::SetName(int layer, std::string name) {
  if (layer < 0 || layer >= kCount) return false;
  names_[layer] = std::move(name);
  return true;
}

LayerMask Layers::GetMask(std::initializer_list<std::string_view> names) const {
  LayerMask mask = 0;
  // An unknown name gives -1, which LayerBit turns into 0. "Water" and "UI" give 16 | 32 = 48.
  for (std::string_view name : names) mask |= LayerBit(NameToLayer(name));
  return mask;
}

}  // namespace bs
