/*
 * Resolves the reference afresh on each call; the parent goes unused.
 */
#include "game/weapons/child_link.h"

#include "engine/core/world.h"

namespace bs {

GameObject* ChildLink::Get(const Ref<GameObject>& ref, const Transform& /*parent*/) {
  return ref.get();
}

}  // namespace bs
