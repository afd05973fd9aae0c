#include "engine/graphics/graphics_level.h"

#include <algorithm>
#include <array>

namespace bs {

const GraphicsLevel& GraphicsLevel::Of(int level) {
  // Levels 0 and 1 draw the simple sea at the default level's share, so they are never dearer
  // than it. Level 2 adds the mirror, drawn anew every sixth frame while the view holds still:
  // the frames that draw it are the default level's slowest. Level 3 draws at the full size
  // with four samples, the mirror every frame and the glitter.
  static const std::array<GraphicsLevel, 4> kLevels = {{
      {.samples = 0, .view_scale = 0.625f},
      {.samples = 0, .view_scale = 0.625f},
      {.samples = 0, .view_scale = 0.625f, .reflective_sea = true, .mirror_showings = 5},
      {.samples = 4, .view_scale = 1.0f, .reflective_sea = true, .sun_glitter = true},
  }};
  return kLevels[static_cast<std::size_t>(std::clamp(level, 0, 3))];
}

}  // namespace bs
