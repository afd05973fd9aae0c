#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/graphics/mesh.h"
#include "engine/physics/triangle_mesh.h"

namespace bs {

class GameObject;
class MeshCollider;
class World;

namespace art {

// Something ships run into: the mesh to draw and the same closed surface as a collision shape.
struct SolidArt {
  MeshHandle mesh;
  std::shared_ptr<const TriangleMesh> shape;
};

// The triangles of a mesh as a collision shape (for a MeshCollider).
std::shared_ptr<const TriangleMesh> ToTriangleMesh(const Mesh& mesh);

// A jagged rock standing out of the sea: about radius wide, height above the water, reaching
// below it so no gap shows at the waterline. The same seed gives the same rock.
SolidArt BuildRock(std::uint32_t seed, float radius, float height);

// A low island: a sandy shore ring, grassy slopes and a rocky top, height above the water,
// radius at the waterline. The same seed gives the same island.
SolidArt BuildIsland(std::uint32_t seed, float radius, float height);

// Shows a rock or island on its object and makes it solid: MeshFilter, MeshRenderer and a
// MeshCollider of the same triangles. Layers and tags are the map's to set.
MeshCollider* AttachSolidArt(World& world, GameObject& object, const SolidArt& solid);

}  // namespace art
}  // namespace bs
