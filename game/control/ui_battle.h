#pragma once

#include <array>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "game/weapons/gun.h"

namespace bs {

class AudioSource;
class Image;
class MyCamera;
class Slider;
class Text;
class World;

// The touch screen of the online battles and the tutorial, on the scene's scripts object: speed
// slider, turn, gun and shoot buttons, the game-info panel with the scoreboard, ping and map
// time, the leave dialog and the icons of the bonuses in force. The first one made in a scene
// is the scene's screen.
class UI_Battle : public Component {
 public:
  // Speed buttons move the throttle by this step.
  static constexpr float kSpeedStep = 0.02f;
  // From this ping on the connection counts as unusable.
  static constexpr int kPingTooHighMs = 1000;
  // The map-time colour runs from green at this many seconds left to red at none.
  static constexpr float kMapTimeColourSeconds = 600.0f;
  // Leaving: the advert is asked for after the first delay, the menu loads after the second.
  static constexpr float kAdvertDelay = 0.5f;
  static constexpr float kMenuDelay = 0.2f;
  static constexpr float kClickVolume = 0.6f;

  // The scene's screen; nullptr when there is none.
  static UI_Battle* instance(World& world);

  // --- laid out by the scene
  Ref<GameObject> GameInfo;
  Ref<GameObject> Scoreboard;  // rows "0".."9" inside GameInfo
  Ref<GameObject> LeaveTheGame;
  Ref<GameObject> BattleButtons;
  Ref<GameObject> ShootBtn;
  Ref<GameObject> LongRangBtn;
  Ref<GameObject> ShortRangeLeftBtn;
  Ref<GameObject> ShortRangeRightBtn;
  Ref<Image> LongRangShootIndicator;
  Ref<Image> ShortRangeLeftShootIndicator;
  Ref<Image> ShortRangeRightShootIndicator;
  Ref<GameObject> GameInfoPing;
  Ref<GameObject> GameInfoTime;
  Ref<Text> NetPing;
  Ref<Text> MapTimeValue;
  Ref<Text> GameInfoNextMapTime;
  Ref<GameObject> PingIsToHigh;
  // [0] yearly bonus, [1] bonus of this match, [2] monthly bonus; one parent panel, and one
  // child per bonus number named by the number.
  std::array<Ref<GameObject>, 3> Bonuses;
  Ref<AudioSource> ClickButtonSound;
  Ref<Slider> speedHolder;
  Ref<GameObject> LoadingAd;

  // --- state
  bool isNextMap = false;
  bool skipClicked = false;
  // The local ship's camera input; the player's ship (GameData MY_SHIP) when not set.
  Ref<MyCamera> cam;

  // Button operations.
  void upspeed();
  void downspeed();
  void onchangeSpeed() {}
  void gotoright();
  void gotoLeft();
  void ClickCallGameInfo();
  void ClickLeaveTheGame();
  void Skip();
  void ClickLeaveTheGameYes();
  void ClickLeaveTheGameNo();
  void SetHarpoon();
  void RemoveHarpoon();

  // Called by the battle controllers and the map timer.
  void ShowGameInfoPnl(bool show);
  void ShowBattleButtons(bool show);
  void ShowMapTime();
  void ShowNextMapTime();
  // Values of the game-info panel, once a second: the map time and the next-map countdown in
  // seconds left, the ping in milliseconds (which also decides whether the connection is usable).
  void SetMapTime(float seconds_left);
  void SetNextMapTime(float seconds_left);
  void SetPing(int ping_ms);

  // The reload indicator of a gun group.
  Image* ShootIndicator(Gun::GunType group) const;

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  MyCamera* Cam() const;
  void PlayClick();
  void LeaveAfterCover();
};

}  // namespace bs
