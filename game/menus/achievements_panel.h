#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"

namespace bs {

class Animator;
class Text;

// The menu's achievements screen: what the player has reached, read afresh each time it opens.
class AchievementsPanel : public Component {
 public:
  Ref<Animator> Window;
  Ref<Text> List;

  // The lines of the list: ships owned, level, upgrades and guns bought.
  std::string Lines();
  void Show();
};

}  // namespace bs
