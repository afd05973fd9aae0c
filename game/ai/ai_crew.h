#pragma once

namespace bs {

class AI;
class GameObject;

// Puts an AI captain on an AI ship with the captain values its ships sail with: the ship's deck
// gun, rocks as obstacles, one shot per deck barrel in a volley. Returns the captain already on
// the ship when there is one.
AI& AddAiCaptain(GameObject& ship);

}  // namespace bs
