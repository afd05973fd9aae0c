#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/object_ref.h"

#include "engine/core/component.h"

namespace bs {

class GameObject;
class World;

// A short scripted moment of the sandbox battle for pictures of the game: the player's ship is
// given a foe where the picture needs one, the script aims and fires as a player would, and
// ends the run (so the window saves its last frame) when the moment has come.
//   "aim"        the deck gun trained on a foe ahead
//   "broadside"  the right broadside chosen, its aim ribbons over the water towards a foe
//   "explosion"  that broadside fired, the run ending as its balls burst on the foe
//   "sinking-blast", "sinking-wreckage", "sinking-under"
//                the fleet hove to, that broadside sinks the foe: the run ends as its explosion
//                goes up, as its burning wreckage flies, and as the wreckage goes under
class ScreenshotScript : public Component {
 public:
  enum class Kind { kAim, kBroadside, kExplosion, kSinkingBlast, kSinkingWreckage, kSinkingUnder };

  static std::optional<Kind> KindNamed(std::string_view name);
  static const char* Names();
  // Adds the script to the scene loaded in the World.
  static void Add(World& world, Kind kind);

  Kind kind = Kind::kAim;

  void Update() override;

 private:
  GameObject* Foe(GameObject& mine) const;
  void HoldFoe(GameObject& mine, GameObject& foe) const;
  void AimDeckGun(GameObject& mine, GameObject& foe);
  bool Bursting(const GameObject& foe) const;
  bool Sinking() const;
  // Seconds after the foe goes down at which the picture of this kind is taken.
  float SunkShown() const;
  void SinkFoe(GameObject& mine, GameObject& foe);

  bool finger_down_ = false;
  bool gun_chosen_ = false;
  float fired_at_ = -1.0f;
  float burst_at_ = -1.0f;
  float sunk_at_ = -1.0f;
  // The foe once it is going down: the script leaves the other ships where they sail.
  Ref<GameObject> sunk_foe_;
};

}  // namespace bs
