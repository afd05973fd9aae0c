#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_hooks.h"
#include "engine/core/transform.h"

namespace bs {

class World;

// A thing in the World: a name, a tag, a layer, an active flag, a Transform (its place in the
// hierarchy) and components. Created and destroyed through World.
class GameObject {
 public:
  GameObject(World& world, std::string name, std::uint64_t instance_id);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  World& world() const { return world_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  std::uint64_t instanceId() const { return instance_id_; }

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // "Untagged" until set.
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  // Layers are 0..31; anything else is refused with a logged error.
  void SetLayer(int layer);
  // Sets the layer of this object and all below it.
  void SetLayerRecursively(int layer);

  bool activeSelf() const { return active_self_; }
  bool activeInHierarchy() const { return active_in_hierarchy_; }
  void SetActive(bool active);
  // Marked for destruction at the end of the frame.
  bool destroyed() const { return destroy_marked_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component), FrameHooksOf<T>());
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
  }
  // Depth first, this object included; inactive objects are skipped unless asked for.
  template <class T>
  T* GetComponentInChildren(bool include_inactive = false) const {
    if (!include_inactive && !active_in_hierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children()) {
      if (T* t = child->gameObject().GetComponentInChildren<T>(include_inactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool include_inactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, include_inactive);
    return out;
  }
  // This object first, then its parents upward.
  template <class T>
  T* GetComponentInParent(bool include_inactive = false) const {
    for (const Transform* t = &transform_; t != nullptr; t = t->parent()) {
      const GameObject& go = t->gameObject();
      if (!include_inactive && !go.active_in_hierarchy_) continue;
      if (T* found = go.GetComponent<T>()) return found;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class World;
  friend class Transform;
  friend class SceneManager;
  template <class>
  friend class Ref;

  void Attach(std::unique_ptr<Component> component, std::uint8_t frame_hooks);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool include_inactive) const {
    if (!include_inactive && !active_in_hierarchy_) return;
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    for (Transform* child : transform_.children()) {
      child->gameObject().CollectInChildren(out, include_inactive);
    }
  }

  World& world_;
  std::string name_;
  std::string tag_ = "Untagged";
  std::uint64_t instance_id_ = 0;
  std::uint32_t ref_slot_ = 0;  // in the World's table of live objects and components
  int layer_ = 0;
  bool active_self_ = true;
  bool active_in_hierarchy_ = true;
  bool destroy_marked_ = false;
  bool destroying_ = false;  // hooks have run; freed at the end of the frame
  bool dont_destroy_on_load_ = false;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
  return game_object_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool include_inactive) const {
  return game_object_->GetComponentInChildren<T>(include_inactive);
}
template <class T>
T* Component::GetComponentInParent(bool include_inactive) const {
  return game_object_->GetComponentInParent<T>(include_inactive);
}

}  // namespace bs
