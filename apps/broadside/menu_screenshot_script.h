#pragma once

#include <optional>
#include <string_view>

#include "engine/core/component.h"

namespace bs {

class World;

// A short scripted moment of the main menu for pictures of the game; it ends the run (so the
// window saves its last frame) when the moment has come.
//   "controls"        the controls screen opened from the settings
//   "rewarded-video"  a rewarded video of the free reward, its countdown running
class MenuScreenshotScript : public Component {
 public:
  enum class Kind { kControls, kRewardedVideo };

  static std::optional<Kind> KindNamed(std::string_view name);
  static const char* Names();
  // Adds the script to the main menu loaded in the World.
  static void Add(World& world, Kind kind);

  Kind kind = Kind::kControls;

  void Update() override;

 private:
  bool opened_ = false;
};

}  // namespace bs
