/*
 * Makes the vertex-coloured art's material on the first request and keeps it in the World's
 * context, so later calls for that World return the same handle.
 */
#include "content/art/art_material.h"

#include <memory>

#include "engine/core/world.h"

namespace bs {
namespace art {
namespace {

struct ArtMaterials {
  MaterialHandle vertex_color;
};

}  // namespace

MaterialHandle VertexColorMaterial(World& world) {
  ArtMaterials& materials = world.Context<ArtMaterials>();
  if (!materials.vertex_color) {
    materials.vertex_color = std::make_shared<Material>("Standard", Color::white());
    materials.vertex_color->SetName("Art");
  }
  return materials.vertex_color;
}

}  // namespace art
}  // namespace bs
