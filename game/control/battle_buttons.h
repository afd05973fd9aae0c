#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"

namespace bs {

class HUDController;

// One of the four battle buttons (the shoot button and the three gun buttons): it takes the
// place and size the player chose on the controls screen, and hands its clicks to the local
// ship's HUD under the button's current name (the shoot button is renamed at every gun switch).
class BattleButtons : public Component {
 public:
  // The local ship's HUD; the player's ship (GameData MY_SHIP) when not set.
  Ref<HUDController> hudController;
  // The button's object name at start: the stem of its saved position keys.
  std::string Key;

  void ClickBattleButton();

  void Start() override;

 private:
  HUDController* Hud() const;
};

}  // namespace bs
