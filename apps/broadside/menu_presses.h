#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "apps/broadside/widget_finger.h"
#include "engine/core/component.h"

namespace bs {

class World;

// The command line's --menu-press: on the run's first main menu, the named buttons are tapped
// in turn, each once the menu has settled (its banner comes after 2 s), is not busy with a
// panel's transition, and a second after the one before. A button that cannot be tapped yet is
// logged once and tried again a second later; presses still waiting when the menu is left are
// dropped, so a headless client goes into battle and comes back to a menu that stays put.
class MenuPresses : public Component {
 public:
  static constexpr float kSettleSeconds = 2.5f;
  static constexpr float kPressGapSeconds = 1.0f;

  // Adds the presses on an object that outlives scene loads.
  static void Add(World& world, std::vector<std::string> names);

  std::vector<std::string> names;

  void Update() override;

 private:
  WidgetFinger finger_;
  std::size_t next_ = 0;
  bool menu_seen_ = false;
  bool logged_ = false;
  float next_try_at_ = kSettleSeconds;
};

}  // namespace bs
