#pragma once

#include "game/control/battle_screen.h"

namespace bs {

class World;

// The touch screen of the campaign level scene: the shared battle screen without the game-info
// panel, with restart and home. Leaving shows no advert. The first one made in a scene is the
// scene's screen.
class NewUi_Controller : public BattleScreen {
 public:
  static NewUi_Controller* instance(World& world);

  // Offline turns: the scene's MyCamera moves the point ahead of the bow across the world.
  void gotoright() override;
  void gotoLeft() override;
  void ClickLeaveTheGameYes() override;
  void Restart();
  void Home();
  // The level screen has no game-info panel.
  void ShowGameInfoPnl(bool /*show*/) override {}

  void Awake() override;

 private:
  // The campaign level scene, where leaving also leaves the networking room.
  void LeaveLevelRoom();
};

}  // namespace bs
