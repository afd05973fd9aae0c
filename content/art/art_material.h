#pragma once

#include "engine/graphics/material.h"

namespace bs {

class World;

namespace art {

// The lit white material that every piece of our art shares in a World: the colours live in the
// meshes' vertices, so one material draws them all.
MaterialHandle VertexColorMaterial(World& world);

}  // namespace art
}  // namespace bs
