/*
 * Asks the World once, in Start, to remove the object after TimeToDestroy.
 */
#include "game/effects/destroy_time.h"

#include "engine/core/world.h"

namespace bs {

void DestroyTime::Start() {
  world().Destroy(&gameObject(), TimeToDestroy);
}

}  // namespace bs
