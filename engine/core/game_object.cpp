/*
 * Changes an object's layer and active flag and passes the effects on to the World, which notes
 * layer changes for queries, works out the active state and attaches components.
 */
#include "engine/core/game_object.h"

#include <string>

#include "engine/core/world.h"

namespace bs {

GameObject::GameObject(World& world, std::string name, std::uint64_t instance_id)
    : world_(world), name_(std::move(name)), instance_id_(instance_id), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer >= Layers::kCount) {
    world_.log().Error("layer " + std::to_string(layer) + " for " + name_ +
                       " is outside 0..31; kept " + std::to_string(layer_));
    return;
  }
  layer_ = layer;
  world_.NoteQueryChange();
}

void GameObject::SetLayerRecursively(int layer) {
  SetLayer(layer);
  for (Transform* child : transform_.children()) child->gameObject().SetLayerRecursively(layer);
}

void GameObject::SetActive(bool active) {
  // This compares the object's own flag, not its state in the hierarchy: under an inactive parent,
  // SetActive(true) on an object already flagged true does nothing.
  if (active_self_ == active) return;
  active_self_ = active;
  world_.UpdateActiveState(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component, std::uint8_t frame_hooks) {
  world_.AttachComponent(*this, std::move(component), frame_hooks);
}

}  // namespace bs
