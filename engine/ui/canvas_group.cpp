/*
 * Combines the group settings that bear on an object by walking from it towards the root. The
 * three static queries share ForEachGroup: alpha is a product, while each switch holds only if
 * every visited group has it on. An object with no groups gets 1 and true.
 */
#include "engine/ui/canvas_group.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/math/mathf.h"

namespace bs {
namespace {

// Calls visit for every enabled group from the object upward, until one ignores its parents.
template <class F>
void ForEachGroup(const GameObject& object, F&& visit) {
  for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
    bool stop = false;
    for (CanvasGroup* group : t->gameObject().GetComponents<CanvasGroup>()) {
      // A disabled group neither applies nor stops the walk.
      if (!group->enabled()) continue;
      visit(*group);
      // The stop takes effect after the whole object, so other groups on it still count.
      stop = stop || group->ignoreParentGroups();
    }
    if (stop) return;
  }
}

}  // namespace

void CanvasGroup::SetAlpha(float alpha) {
  if (std::isfinite(alpha)) alpha_ = Mathf::Clamp01(alpha);
}

float CanvasGroup::AlphaAt(const GameObject& object) {
  float alpha = 1.0f;
  ForEachGroup(object, [&](const CanvasGroup& g) { alpha *= g.alpha(); });
  return alpha;
}

bool CanvasGroup::InteractableAt(const GameObject& object) {
  bool on = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { on = on && g.interactable(); });
  return on;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& object) {
  bool on = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { on = on && g.blocksRaycasts(); });
  return on;
}

}  // namespace bs
