/*
 * Stores extra values by name; the map's transparent comparison looks up a string_view directly,
 * so SetFloat makes a string only for a new key.
 */
#include "engine/graphics/material.h"

namespace bs {

void Material::SetFloat(std::string_view key, float value) {
  auto it = floats_.find(key);
  if (it == floats_.end()) {
    floats_.emplace(std::string(key), value);
  } else {
    it->second = value;
  }
}

float Material::GetFloat(std::string_view key, float fallback) const {
  auto it = floats_.find(key);
  return it == floats_.end() ? fallback : it->second;
}

bool Material::HasFloat(std::string_view key) const {
  return floats_.find(key) != floats_.end();
}

}  // namespace bs
