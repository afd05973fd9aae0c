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
//   "chat-open"  in an online battle: the CHAT button pressed once the captain's ship has sailed
//                a while, the run ending with the chat's log open
//   "team-battle"   in the team battle: the run ends once the ships have sailed a while
//   "team-results"  in the team battle: the run ends with the results table shown after the end
class ScreenshotScript : public Component {
 public:
  enum class Kind {
    kAim,
    kBroadside,
    kExplosion,
    kSinkingBlast,
    kSinkingWreckage,
    kSinkingUnder,
    kChatOpen,
    kTeamBattle,
    kTeamResults
  };

  static std::optional<Kind> KindNamed(std::string_view name);
  // The names KindNamed takes, for an error text.
  static std::string Names();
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
  void OpenChat(GameObject& mine);
  void TeamMoment(GameObject& mine);

  bool finger_down_ = false;
  bool gun_chosen_ = false;
  float fired_at_ = -1.0f;
  float burst_at_ = -1.0f;
  float sunk_at_ = -1.0f;
  float sailing_since_ = -1.0f;
  float chat_opened_at_ = -1.0f;
  float game_over_at_ = -1.0f;
  // The foe once it is going down: the script leaves the other ships where they sail.
  Ref<GameObject> sunk_foe_;
};

}  // namespace bs
