#include "game/weapons/child_link.h"

#include "engine/core/world.h"

namespace bs {

GameObject* ChildLink::Get(const Ref<GameObject>& ref, const Transform& parent) {
  if (last_ != nullptr) {
    // A parent lists only live children, so the object found there may be touched.
    for (const Transform* child : parent.children()) {
      if (&child->gameObject() != last_) continue;
      if (ref == Ref<GameObject>(last_)) return last_;
      break;
    }
  }
  last_ = ref.get();
  return last_;
}

}  // namespace bs
