#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/vec3.h"
#include "engine/physics/shape_geometry.h"

namespace bs {

// The triangles of an island or any other solid mesh, in the mesh's own space, with a bounding
// volume tree so that a line test visits only the few triangles near its path. Built once and
// shared by every collider that uses the same shape.
class TriangleMesh {
 public:
  // Every three indices make one triangle; indices outside the vertex list and a trailing
  // incomplete triangle are dropped.
  TriangleMesh(std::vector<Vec3> vertices, const std::vector<int>& indices);

  int triangleCount() const { return static_cast<int>(triangles_.size() / 3); }
  const std::vector<Vec3>& vertices() const { return vertices_; }
  physics::Triangle GetTriangle(int index) const;
  // The box around every triangle (all zero for an empty mesh).
  const physics::Aabb& bounds() const { return bounds_; }

  // Nearest triangle crossed by origin + direction * t for t in [0, max_t]; the distance in hit
  // is that t, so a direction scaled into mesh space keeps world distances.
  bool Raycast(Vec3 origin, Vec3 direction, float max_t, physics::RayHitInfo& hit) const;

  // Calls visit(triangle index) for every triangle whose box meets the given box; stops early
  // when visit returns false.
  template <typename Visit>
  void ForEachTriangleIn(const physics::Aabb& box, Visit&& visit) const {
    if (nodes_.empty()) return;
    int stack[kMaxDepth];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
      const Node& node = nodes_[stack[--top]];
      if (!node.bounds.Overlaps(box)) continue;
      if (node.count > 0) {
        for (int i = node.first; i < node.first + node.count; ++i) {
          if (!visit(i)) return;
        }
      } else {
        stack[top++] = node.first;
        stack[top++] = node.first + 1;
      }
    }
  }

 private:
  // A node is a leaf of `count` triangles starting at `first`, or (count 0) the parent of the
  // nodes `first` and `first + 1`.
  struct Node {
    physics::Aabb bounds;
    int first = 0;
    int count = 0;
  };
  // Halving splits keep the tree depth near log2 of the triangle count; this covers any mesh
  // that fits in memory.
  static constexpr int kMaxDepth = 96;
  static constexpr int kLeafSize = 4;

  void Build(int node_index, int first, int count, std::vector<Vec3>& centroids);
  physics::Aabb TriangleBounds(int first, int count) const;

  std::vector<Vec3> vertices_;
  std::vector<std::int32_t> triangles_;
  std::vector<Node> nodes_;
  physics::Aabb bounds_;
};

}  // namespace bs
