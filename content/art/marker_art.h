#pragma once

#include "engine/graphics/mesh.h"

namespace bs {
namespace art {

// A round iron shot, closed and low-poly.
MeshHandle CannonballMesh(float radius);
// A harpoon along +Z: shaft from the origin, barbed iron head at the far end.
MeshHandle HarpoonMesh(float length);
// A flat arrow lying on the water, pointing along +Z, a unit long: where a ship is turning to.
MeshHandle HeadingMarkerMesh();
// A flat red ring with a cross, a unit across, lying on the water: where a broadside hit.
MeshHandle HitMarkerMesh();

}  // namespace art
}  // namespace bs
