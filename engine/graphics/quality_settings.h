#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace bs {

class World;

// The graphics level the player chose: 0 "Fastest", 1 "Fast", 2 "Medium", 3 "Good". One per
// World (QualitySettings::Of); the renderer reads the level and what it draws (GraphicsLevel).
class QualitySettings {
 public:
  static constexpr int kDefaultLevel = 2;

  explicit QualitySettings(World& world) : world_(world) {}

  static QualitySettings& Of(World& world);

  // "Fastest", "Fast", "Medium", "Good".
  static const std::vector<std::string>& names();
  int GetQualityLevel() const { return level_; }
  const std::string& levelName() const { return names()[static_cast<std::size_t>(level_)]; }
  // A level outside the names is refused with a logged warning (the level stays). With
  // apply_expensive_changes the costly parts (anti-aliasing) follow the level at once;
  // otherwise they keep their setting until a later call applies them.
  bool SetQualityLevel(int level, bool apply_expensive_changes = true);
  // Samples per pixel the renderer uses now: 0 (none) or 4.
  int antiAliasing() const { return anti_aliasing_; }
  // Samples the level asks for, applied with the expensive changes.
  static int AntiAliasingOf(int level);

 private:
  World& world_;
  int level_ = kDefaultLevel;
  int anti_aliasing_ = AntiAliasingOf(kDefaultLevel);
};

}  // namespace bs
