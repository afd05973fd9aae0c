#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/math/vec2.h"

namespace bs {

class GameObject;
class World;

// A short scripted moment of a campaign level for pictures of the game; it ends the run (so the
// window saves its last frame) when the moment has come.
//   "level-creatures"  the level's sea creatures swimming off the bow of the player's ship, one
//                      of them lashing out
//   "level-complete"   the level's enemy ships sunk, the interstitial that follows the win closed
//                      by a finger on its close button, and the level-complete panel with its pay
class LevelScreenshotScript : public Component {
 public:
  enum class Kind { kCreatures, kComplete };

  static std::optional<Kind> KindNamed(std::string_view name);
  // The names KindNamed takes, for an error text.
  static std::string Names();
  // Adds the script to the level scene loaded in the World.
  static void Add(World& world, Kind kind);

  Kind kind = Kind::kCreatures;

  void Update() override;

 private:
  void HoldCreatures(GameObject& mine);
  void SinkEnemyShips();
  // Taps the interstitial's close button once it shows; true when the advert has gone.
  bool CloseAdvert();

  bool sunk_ = false;
  bool finger_down_ = false;
  Vec2 finger_at_;
  float closed_at_ = -1.0f;
};

}  // namespace bs
