#pragma once

#include "engine/graphics/mesh.h"
#include "engine/graphics/renderer.h"

namespace bs {

// Draws the mesh of the MeshFilter on its object with its material.
class MeshRenderer : public Renderer {
 public:
  // The mesh of the MeshFilter on the object; nullptr when there is none (nothing is drawn).
  Mesh* mesh() const;
  // The mesh's bounds placed by the object's transform; a zero box at the object without one.
  Bounds bounds() const override;
  bool castShadows() const { return cast_shadows_; }
  void SetCastShadows(bool cast) { cast_shadows_ = cast; }

 private:
  bool cast_shadows_ = true;
};

}  // namespace bs
