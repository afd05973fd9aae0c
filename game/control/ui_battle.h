#pragma once

#include <array>

#include "engine/core/object_ref.h"
#include "game/control/battle_screen.h"
#include "game/ships/battle_scoreboard.h"

namespace bs {

class MyCamera;
class Text;
class World;

// The touch screen of the online battles and the tutorial, on the scene's scripts object: the
// shared battle screen with the game-info panel (the scoreboard, ping and map time), the icons of
// the bonuses in force and, while leaving, the advert cover. The first one made in a scene is
// the scene's screen.
class UI_Battle : public BattleScreen, public BattleScoreboard {
 public:
  // From this ping on the connection counts as unusable.
  static constexpr int kPingTooHighMs = 1000;
  // The map-time colour runs from green at this many seconds left to red at none.
  static constexpr float kMapTimeColourSeconds = 600.0f;
  // Leaving: the advert is asked for after the first delay, the menu loads after the second.
  static constexpr float kAdvertDelay = 0.5f;
  static constexpr float kMenuDelay = 0.2f;

  // The scene's screen; nullptr when there is none.
  static UI_Battle* instance(World& world);

  // --- laid out by the scene
  Ref<GameObject> GameInfo;
  Ref<GameObject> Scoreboard;  // rows "0".."9" inside GameInfo
  Ref<GameObject> GameInfoPing;
  Ref<GameObject> GameInfoTime;
  Ref<Text> NetPing;
  Ref<Text> MapTimeValue;
  Ref<Text> GameInfoNextMapTime;
  Ref<GameObject> PingIsToHigh;
  // [0] yearly bonus, [1] bonus of this match, [2] monthly bonus; one parent panel, and one
  // child per bonus number named by the number.
  std::array<Ref<GameObject>, 3> Bonuses;
  Ref<GameObject> LoadingAd;

  // --- state
  bool isNextMap = false;
  bool skipClicked = false;
  // The local ship's camera input; the player's ship (GameData MY_SHIP) when not set.
  Ref<MyCamera> cam;

  // Button operations.
  void gotoright() override;
  void gotoLeft() override;
  void ClickCallGameInfo();
  void Skip();
  void ClickLeaveTheGameYes() override;
  // Also clears the skip mark.
  void ClickLeaveTheGameNo() override;

  // Called by the battle controllers and the map timer.
  void ShowGameInfoPnl(bool show) override;
  void ShowMapTime();
  void ShowNextMapTime();
  // Values of the game-info panel, once a second: the map time and the next-map countdown in
  // seconds left, the ping in milliseconds (which also decides whether the connection is usable).
  void SetMapTime(float seconds_left);
  void SetNextMapTime(float seconds_left);
  void SetPing(int ping_ms);

  GameObject* ScoreboardRows() const override { return Scoreboard.get(); }

  void Awake() override;
  void Start() override;

 private:
  MyCamera* Cam() const;
  void LeaveAfterCover();
};

}  // namespace bs
