/*
 * Reaches a ship's label through the GuiFollow on the ship, looked up at each call; without a
 * label the bar is null and setting a name does nothing.
 */
#include "game/control/gui_follow_labels.h"

#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/control/gui_follow.h"

namespace bs {

Image* GuiFollowLabels::HealthBar(GameObject& ship) {
  auto* label = ship.GetComponent<GuiFollow>();
  return label != nullptr ? label->HealthBar.get() : nullptr;
}

void GuiFollowLabels::SetName(GameObject& ship, const std::string& name) {
  auto* label = ship.GetComponent<GuiFollow>();
  Text* text = label != nullptr ? label->PlayerNameTxt.get() : nullptr;
  if (text != nullptr) text->SetText(name);
}

}  // namespace bs
