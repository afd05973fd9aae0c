#pragma once

#include "engine/graphics/mesh.h"

namespace bs {

class GameObject;
class World;

namespace art {

// A round iron shot, closed and low-poly.
MeshHandle CannonballMesh(float radius);
// A harpoon along +Z: shaft from the origin, barbed iron head at the far end.
MeshHandle HarpoonMesh(float length);
// A flat arrow lying on the water, pointing along +Z, a unit long: where a ship is turning to.
MeshHandle HeadingMarkerMesh();
// A flat red ring with a cross, a unit across, lying on the water: where a broadside hit.
MeshHandle HitMarkerMesh();
// The deck gun's sight: a pale ring with four ticks, outlined in dark so that it reads on
// bright sky and dark sea alike. It stands upright facing -Z (a camera looking along +Z), a
// unit across its ticks' ends.
MeshHandle CrosshairMesh();
// Shows the sight on a camera's child, 2.4 m across for a sight held 20 m ahead: unlit, drawn
// over the finished scene so that no sail or hull in front of it hides where the shot goes.
// Returns the object.
GameObject& AttachCrosshairArt(World& world, GameObject& croshair);

}  // namespace art
}  // namespace bs
