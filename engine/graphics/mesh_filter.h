#pragma once

#include "engine/core/component.h"
#include "engine/graphics/mesh.h"

namespace bs {

// Which mesh an object shows; its MeshRenderer draws it.
class MeshFilter : public Component {
 public:
  MeshFilter() = default;
  explicit MeshFilter(MeshHandle mesh) : mesh_(std::move(mesh)) {}

  const MeshHandle& sharedMesh() const { return mesh_; }
  void SetSharedMesh(MeshHandle mesh) { mesh_ = std::move(mesh); }

 private:
  MeshHandle mesh_;
};

}  // namespace bs
