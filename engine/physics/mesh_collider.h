#pragma once

#include <memory>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/triangle_mesh.h"

namespace bs {

// A solid made of triangles (islands, rocks), placed, turned and scaled with its object. Both
// faces of every triangle are solid. It meets rays, boxes and spheres; it never moves itself, so
// two meshes or a mesh and the sea are never tested against each other.
class MeshCollider : public Collider {
 public:
  MeshCollider() : Collider(physics::ShapeKind::kMesh) {}
  explicit MeshCollider(std::shared_ptr<const TriangleMesh> mesh) : MeshCollider() {
    mesh_ = std::move(mesh);
  }

  const std::shared_ptr<const TriangleMesh>& mesh() const { return mesh_; }
  void SetMesh(std::shared_ptr<const TriangleMesh> mesh) {
    mesh_ = std::move(mesh);
    ShapeChanged();
  }
  // Builds a new shape from vertices and triangle indices (three per triangle).
  void SetMesh(std::vector<Vec3> vertices, const std::vector<int>& indices) {
    SetMesh(std::make_shared<const TriangleMesh>(std::move(vertices), indices));
  }

 protected:
  void BuildShape(const Transform& transform, physics::WorldShape& shape) const override;

 private:
  std::shared_ptr<const TriangleMesh> mesh_;
};

}  // namespace bs
