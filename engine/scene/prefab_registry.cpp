/*
 * Builds objects from named builder functions and places the result. An unknown name, a
 * std::exception from the builder or a null root is logged and gives nullptr.
 */
#include "engine/scene/prefab_registry.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/world.h"

namespace bs {

void PrefabRegistry::Register(std::string name, Builder builder) {
  builders_[std::move(name)] = std::move(builder);
}

bool PrefabRegistry::Has(std::string_view name) const {
  return builders_.count(std::string(name)) != 0;
}

GameObject* PrefabRegistry::Instantiate(std::string_view name, Vec3 position, Quat rotation,
                                        Transform* parent) {
  auto it = builders_.find(std::string(name));
  if (it == builders_.end()) {
    world_.log().Error("prefab " + std::string(name) + " is not registered");
    return nullptr;
  }
  // Runs a copy, so a builder that registers prefabs, even under its own name, cannot replace the
  // function being executed.
  Builder builder = it->second;
  World::BuildScope scope(world_);
  GameObject* root = nullptr;
  try {
    root = builder(world_);
  } catch (const std::exception& e) {
    world_.log().Error("prefab " + std::string(name) + " failed to build: " + e.what());
    return nullptr;
  }
  if (root == nullptr) {
    world_.log().Error("prefab " + std::string(name) + " built nothing");
    return nullptr;
  }
  // Parent first, pose second, both with the build scope still open, so waking components find the
  // root in place.
  if (parent != nullptr) root->transform().SetParent(parent, false);
  root->transform().SetPositionAndRotation(position, rotation);
  return root;
}

std::vector<std::string> PrefabRegistry::names() const {
  std::vector<std::string> out;
  for (const auto& [name, builder] : builders_) out.push_back(name);
  // The map has no stable order; sorting gives callers a repeatable list.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace bs
