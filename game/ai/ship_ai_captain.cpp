/*
 * Forwards each call to the AI component on the given ship, looked up anew every time, so nothing
 * is cached.
 */
#include "game/ai/ship_ai_captain.h"

#include "engine/core/game_object.h"
#include "game/ai/ai.h"

namespace bs {

void ShipAiCaptain::StartAi(GameObject& ship) {
  if (auto* captain = ship.GetComponent<AI>()) captain->StartAi();
}

void ShipAiCaptain::MapEnd(GameObject& ship) {
  if (auto* captain = ship.GetComponent<AI>()) captain->MapEnd();
}

}  // namespace bs
