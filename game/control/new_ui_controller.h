#pragma once

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "game/weapons/gun.h"

namespace bs {

class AudioSource;
class Image;
class Slider;
class World;

// The touch screen of the campaign level scene: the online screen's buttons without the
// game-info panel, with restart and home. Leaving shows no advert. The first one made in a
// scene is the scene's screen.
class NewUi_Controller : public Component {
 public:
  static constexpr float kSpeedStep = 0.02f;
  static constexpr float kClickVolume = 0.6f;
  // The campaign level scene, where leaving also leaves the networking room.

  static NewUi_Controller* instance(World& world);

  // --- laid out by the scene
  Ref<GameObject> LeaveTheGame;
  Ref<GameObject> BattleButtons;
  Ref<GameObject> ShootBtn;
  Ref<GameObject> ShortRangeLeftBtn;
  Ref<GameObject> ShortRangeRightBtn;
  Ref<GameObject> LongRangBtn;
  Ref<Image> LongRangShootIndicator;
  Ref<Image> ShortRangeLeftShootIndicator;
  Ref<Image> ShortRangeRightShootIndicator;
  Ref<AudioSource> ClickButtonSound;
  Ref<Slider> speedHolder;

  void upspeed();
  void downspeed();
  void onchangeSpeed() {}
  // Offline turns: the scene's MyCamera moves the point ahead of the bow across the world.
  void gotoright();
  void gotoLeft();
  void ClickLeaveTheGame();
  void ClickLeaveTheGameYes();
  void ClickLeaveTheGameNo();
  void Restart();
  void Home();
  void ShowBattleButtons(bool show);
  // The level screen has no game-info panel.
  void ShowGameInfoPnl(bool /*show*/) {}
  void SetHarpoon();
  void RemoveHarpoon();

  Image* ShootIndicator(Gun::GunType group) const;

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void PlayClick();
  void LeaveLevelRoom();
};

}  // namespace bs
