/*
 * Picks the sun by scanning the World's lights anew on each call, without caching it.
 */
#include "engine/graphics/light.h"

#include "engine/core/world.h"

namespace bs {

Light* Light::Sun(World& world) {
  for (Light* light : world.FindObjectsOfType<Light>()) {
    if (light->isActiveAndEnabled() && light->type() == Type::kDirectional) return light;
  }
  return nullptr;
}

}  // namespace bs
