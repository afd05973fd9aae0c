#pragma once

#include "engine/core/component.h"

namespace bs {

class GameObject;

// Transparency and input switches for a whole branch of the interface: alpha multiplies down
// the tree, interactable = false makes every widget below unusable, blocksRaycasts = false
// lets pointers pass through the branch. A group with ignoreParentGroups stops the groups above
// it from applying.
class CanvasGroup : public Component {
 public:
  float alpha() const { return alpha_; }
  // Clamped to 0..1; non-finite values are refused.
  void SetAlpha(float alpha);
  bool interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  bool blocksRaycasts() const { return blocks_raycasts_; }
  void SetBlocksRaycasts(bool on) { blocks_raycasts_ = on; }
  bool ignoreParentGroups() const { return ignore_parent_groups_; }
  void SetIgnoreParentGroups(bool on) { ignore_parent_groups_ = on; }

  // The combined effect of the enabled groups on an object and above it.
  static float AlphaAt(const GameObject& object);
  static bool InteractableAt(const GameObject& object);
  static bool BlocksRaycastsAt(const GameObject& object);

 private:
  float alpha_ = 1.0f;
  bool interactable_ = true;
  bool blocks_raycasts_ = true;
  bool ignore_parent_groups_ = false;
};

}  // namespace bs
