#pragma once

#include "content/art/ship_art.h"
#include "engine/graphics/mesh.h"

namespace bs::art {

// The pieces a sunk ship breaks into, in the ship's own colours. Each is centred on its origin.
// A length of hull with its deck and wale: share of the ship's length, the whole beam.
MeshHandle HullChunkMesh(const ShipDimensions& ship, float share);
// A broken mast with a torn scrap of sail; the AI twin's scrap is in its own sail colour.
MeshHandle MastStumpMesh(const ShipDimensions& ship, bool is_ai);
// A loose plank of deck.
MeshHandle PlankMesh(const ShipDimensions& ship);

}  // namespace bs::art
