/*
 * Fetches the scene look held in the World's context.
 */
#include "engine/graphics/render_settings.h"

#include "engine/core/world.h"

namespace bs {

RenderSettings& RenderSettings::Of(World& world) {
  return world.Context<RenderSettings>();
}

}  // namespace bs
