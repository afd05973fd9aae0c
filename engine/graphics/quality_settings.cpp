/*
 * Refuses unknown levels and keeps the anti-aliasing setting apart from the level, so the two can
 * differ after a cheap change.
 */
#include "engine/graphics/quality_settings.h"

#include "engine/core/world.h"
#include "engine/graphics/graphics_level.h"

namespace bs {

QualitySettings& QualitySettings::Of(World& world) {
  return world.Context<QualitySettings>();
}

const std::vector<std::string>& QualitySettings::names() {
  static const std::vector<std::string> kNames = {"Fastest", "Fast", "Medium", "Good"};
  return kNames;
}

int QualitySettings::AntiAliasingOf(int level) {
  return GraphicsLevel::Of(level).samples;
}

bool QualitySettings::SetQualityLevel(int level, bool apply_expensive_changes) {
  if (level < 0 || level >= static_cast<int>(names().size())) {
    world_.log().Warn("quality level " + std::to_string(level) + " does not exist; kept " +
                      levelName());
    return false;
  }
  level_ = level;
  // Without the flag, moving from level 2 to 0 keeps the sample count of level 2 in force.
  if (apply_expensive_changes) anti_aliasing_ = AntiAliasingOf(level);
  return true;
}

}  // namespace bs
