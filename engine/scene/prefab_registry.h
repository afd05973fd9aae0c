#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/quat.h"
#include "engine/math/vec3.h"

namespace bs {

class GameObject;
class Transform;
class World;

// Object templates by resource name ("Etruscan", "AI_nina", ...), as networked creation names
// them. A builder returns the root of the new object; Instantiate places it before its
// components wake, so their Awake sees the final pose.
class PrefabRegistry {
 public:
  using Builder = std::function<GameObject*(World&)>;

  explicit PrefabRegistry(World& world) : world_(world) {}

  void Register(std::string name, Builder builder);
  bool Has(std::string_view name) const;
  // nullptr (and a logged error) for an unknown name or a builder that made nothing.
  GameObject* Instantiate(std::string_view name, Vec3 position = Vec3::zero(),
                          Quat rotation = Quat::Identity(), Transform* parent = nullptr);
  std::vector<std::string> names() const;

 private:
  World& world_;
  std::unordered_map<std::string, Builder> builders_;
};

}  // namespace bs
