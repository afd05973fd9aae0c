#pragma once

#include "engine/graphics/mesh.h"
#include "engine/math/color.h"
#include "engine/math/vec3.h"

namespace bs {

// Simple solids that content code combines (Mesh::Append) into hulls, masts, rocks and
// islands. Each is centred on the origin, with normals, uv and one vertex colour.
namespace MeshShapes {

// A box of the given size, flat-shaded (four vertices per face).
MeshHandle Box(Vec3 size, Color color = Color::white());
// A UV sphere; segments around (at least 3) and rings from pole to pole (at least 2).
MeshHandle Sphere(float radius, int segments = 16, int rings = 8, Color color = Color::white());
// An upright cylinder (along Y) with caps; a top radius of 0 makes a cone.
MeshHandle Cylinder(float bottom_radius, float top_radius, float height, int segments = 16,
                    Color color = Color::white());
// A flat grid in the XZ plane facing up: cells_x by cells_z cells (at least 1 each).
MeshHandle PlaneGrid(float size_x, float size_z, int cells_x, int cells_z,
                     Color color = Color::white());

}  // namespace MeshShapes
}  // namespace bs
