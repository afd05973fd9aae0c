/*
 * Binds three ship-part interfaces to their game implementations in the World's service container,
 * so code that asks for one names only the interface.
 */
#include "scenes/ship_part_services.h"

#include "engine/core/world.h"
#include "game/ai/ship_ai_captain.h"
#include "game/control/gui_follow_labels.h"
#include "game/control/hud_camera_input.h"

namespace bs {

void ProvideShipPartServices(World& world) {
  SceneServices& services = world.services();
  services.Emplace<ShipCameraInput, HudCameraInput>();
  services.Emplace<AiCaptain, ShipAiCaptain>();
  services.Emplace<ShipLabels, GuiFollowLabels>();
}

}  // namespace bs
