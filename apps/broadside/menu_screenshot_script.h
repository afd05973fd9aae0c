#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/component.h"

namespace bs {

class World;

// A short scripted moment of the main menu for pictures of the game; it ends the run (so the
// window saves its last frame) when the moment has come.
//   "controls"        the controls screen opened from the settings
//   "rewarded-video"  a rewarded video of the free reward, its countdown running
//   "shipyard"        the shipyard with the ship on show and its price
//   "upgrades"        the shipyard's ship upgrade rows (speed, turn rate, health)
//   "gun-shop"        the shipyard's broadside window: its upgrade rows and the guns of each side
class MenuScreenshotScript : public Component {
 public:
  enum class Kind { kControls, kRewardedVideo, kShipyard, kUpgrades, kGunShop };

  static std::optional<Kind> KindNamed(std::string_view name);
  // The names KindNamed takes, for an error text.
  static std::string Names();
  // Adds the script to the main menu loaded in the World.
  static void Add(World& world, Kind kind);

  Kind kind = Kind::kControls;

  void Update() override;

 private:
  bool opened_ = false;
  bool window_opened_ = false;
};

}  // namespace bs
