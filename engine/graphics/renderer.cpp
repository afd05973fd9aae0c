/*
 * Gives a renderer its private material copy on first request, and goes back to sharing when a
 * shared one is set.
 */
#include "engine/graphics/renderer.h"

namespace bs {

void Renderer::SetSharedMaterial(MaterialHandle material) {
  shared_material_ = std::move(material);
  // The next material() call copies again.
  owns_material_ = false;
}

Material& Renderer::material() {
  if (!owns_material_) {
    shared_material_ = shared_material_ ? std::make_shared<Material>(*shared_material_)
                                        : std::make_shared<Material>();
    owns_material_ = true;
  }
  return *shared_material_;
}

}  // namespace bs
