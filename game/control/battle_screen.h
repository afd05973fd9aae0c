#pragma once

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "game/ships/ship_throttle.h"
#include "game/weapons/gun.h"
#include "game/weapons/reload_indicators.h"

namespace bs {

class AudioSource;
class Image;
class Slider;

// What the two battle screens (the online one and the campaign level's) have alike: the battle
// button holder with the speed slider, the turn, gun and shoot buttons and the reload
// indicators, the leave dialog and the click sound, with the operations on them. It is the
// throttle of the scene's ships and the reload indicators of the player's guns. The device's
// back key opens and closes the leave dialog.
class BattleScreen : public Component, public ShipThrottle, public ReloadIndicators {
 public:
  // Speed buttons move the throttle by this step.
  static constexpr float kSpeedStep = 0.02f;
  static constexpr float kClickVolume = 0.6f;

  // --- laid out by the scene
  Ref<GameObject> LeaveTheGame;
  Ref<GameObject> BattleButtons;
  Ref<GameObject> ShootBtn;
  Ref<GameObject> LongRangBtn;
  Ref<GameObject> ShortRangeLeftBtn;
  Ref<GameObject> ShortRangeRightBtn;
  Ref<Image> LongRangShootIndicator;
  Ref<Image> ShortRangeLeftShootIndicator;
  Ref<Image> ShortRangeRightShootIndicator;
  Ref<AudioSource> ClickButtonSound;
  Ref<Slider> speedHolder;

  // Button operations.
  void upspeed();
  void downspeed();
  void onchangeSpeed() {}
  virtual void gotoright() = 0;
  virtual void gotoLeft() = 0;
  // Click sound; shows the leave dialog if hidden, hides it if shown.
  void ClickLeaveTheGame();
  virtual void ClickLeaveTheGameYes() = 0;
  // Click sound; hides the dialog.
  virtual void ClickLeaveTheGameNo();
  void SetHarpoon();
  void RemoveHarpoon();

  // Called by the battle controllers.
  virtual void ShowGameInfoPnl(bool show) = 0;
  void ShowBattleButtons(bool show);

  // The speed slider's value; full ahead without one.
  float Throttle() const override;
  Image* ShootIndicator(Gun::GunType group) const override;

  void Start() override;
  void Update() override;

 protected:
  void PlayClick();
};

}  // namespace bs
