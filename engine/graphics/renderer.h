#pragma once

#include "engine/core/component.h"
#include "engine/graphics/bounds.h"
#include "engine/graphics/material.h"

namespace bs {

// Something drawn for its object: meshes, lines. Drawn while enabled on an active object.
class Renderer : public Component {
 public:
  // The material shared with other renderers; nullptr draws the renderer's default look.
  const MaterialHandle& sharedMaterial() const { return shared_material_; }
  void SetSharedMaterial(MaterialHandle material);
  // This renderer's own material: on first use a copy of the shared one (or a new default
  // material) replaces it, so changes here touch no other renderer.
  Material& material();
  // The world-space box the renderer covers.
  virtual Bounds bounds() const = 0;

 private:
  MaterialHandle shared_material_;
  bool owns_material_ = false;
};

}  // namespace bs
