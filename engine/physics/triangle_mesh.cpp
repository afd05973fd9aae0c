/*
 * Keeps a triangle list and a binary tree of boxes over it, so a ray opens only the branches it
 * can meet. The constructor filters the indices, then Build sorts the triangles in place until
 * every leaf owns one unbroken run of them. Raycast walks that tree with a small stack, shortening
 * the ray at each hit. An empty mesh has no nodes, which is what the queries check first.
 */
#include "engine/physics/triangle_mesh.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace bs {
namespace {

// Node boxes are padded a little so that the edge slack of the triangle test is never cut off by
// a box that hugs the triangle exactly.
constexpr float kPadding = 1e-4f;

physics::Aabb Padded(physics::Aabb box) {
  Vec3 size = box.max - box.min;
  // Padding grows with the box, as rounding does: a longest side of 200 gets 0.02, and sides up to
  // 1 get 0.0001.
  float pad = kPadding * std::fmax(1.0f, std::fmax(size.x, std::fmax(size.y, size.z)));
  Vec3 p{pad, pad, pad};
  return {box.min - p, box.max + p};
}

}  // namespace

TriangleMesh::TriangleMesh(std::vector<Vec3> vertices, const std::vector<int>& indices)
    : vertices_(std::move(vertices)) {
  const int vertex_count = static_cast<int>(vertices_.size());
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    int a = indices[i];
    int b = indices[i + 1];
    int c = indices[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= vertex_count || b >= vertex_count || c >= vertex_count) {
      continue;
    }
    triangles_.insert(triangles_.end(), {a, b, c});
  }
  const int count = triangleCount();
  if (count == 0) return;
  std::vector<Vec3> centroids(count);
  for (int t = 0; t < count; ++t) {
    physics::Triangle tri = GetTriangle(t);
    centroids[t] = (tri.a + tri.b + tri.c) / 3.0f;
  }
  nodes_.reserve(static_cast<std::size_t>(count));
  // The root must exist at index 0 before Build fills it in.
  nodes_.emplace_back();
  Build(0, 0, count, centroids);
  bounds_ = TriangleBounds(0, count);
}

physics::Triangle TriangleMesh::GetTriangle(int index) const {
  const std::int32_t* t = &triangles_[static_cast<std::size_t>(index) * 3];
  return {vertices_[t[0]], vertices_[t[1]], vertices_[t[2]]};
}

// Needs at least one triangle, since the first corner seeds the box.
physics::Aabb TriangleMesh::TriangleBounds(int first, int count) const {
  physics::Triangle t = GetTriangle(first);
  physics::Aabb box{t.a, t.a};
  for (int i = first; i < first + count; ++i) {
    t = GetTriangle(i);
    box.Grow(t.a);
    box.Grow(t.b);
    box.Grow(t.c);
  }
  return box;
}

// Build reorders triangles, so an index given to GetTriangle need not follow the order of the
// input list.
void TriangleMesh::Build(int node_index, int first, int count, std::vector<Vec3>& centroids) {
  nodes_[node_index].bounds = Padded(TriangleBounds(first, count));
  if (count <= kLeafSize) {
    nodes_[node_index].first = first;
    nodes_[node_index].count = count;
    return;
  }
  // Split at the median centroid along the longest side of the node's box.
  Vec3 size = nodes_[node_index].bounds.max - nodes_[node_index].bounds.min;
  int axis = size.x >= size.y && size.x >= size.z ? 0 : (size.y >= size.z ? 1 : 2);
  std::vector<int> order(count);
  std::iota(order.begin(), order.end(), first);
  int half = count / 2;
  // Only the division into halves matters, not full order. Splitting by count, such as 9 into 4
  // and 5, shrinks both sides even when all centroids coincide, so the recursion ends.
  std::nth_element(order.begin(), order.begin() + half, order.end(),
                   [&](int l, int r) { return centroids[l][axis] < centroids[r][axis]; });
  std::vector<std::int32_t> reordered(static_cast<std::size_t>(count) * 3);
  std::vector<Vec3> reordered_centroids(count);
  for (int i = 0; i < count; ++i) {
    std::copy_n(&triangles_[static_cast<std::size_t>(order[i]) * 3], 3, &reordered[i * 3]);
    // Centroids move with their triangles, because the deeper calls look them up by the new
    // positions.
    reordered_centroids[i] = centroids[order[i]];
  }
  std::copy(reordered.begin(), reordered.end(),
            triangles_.begin() + static_cast<std::ptrdiff_t>(first) * 3);
  std::copy(reordered_centroids.begin(), reordered_centroids.end(), centroids.begin() + first);

  // Children sit side by side, so the parent stores one index. Nodes are reached by index
  // throughout, as growing the vector can move them.
  int left = static_cast<int>(nodes_.size());
  nodes_[node_index].first = left;
  nodes_[node_index].count = 0;
  nodes_.emplace_back();
  nodes_.emplace_back();
  Build(left, first, half, centroids);
  Build(left + 1, first + half, count - half, centroids);
}

bool TriangleMesh::Raycast(Vec3 origin, Vec3 direction, float max_t,
                           physics::RayHitInfo& hit) const {
  if (nodes_.empty()) return false;
  // Zero components become infinite, which RayAabb handles apart.
  Vec3 inverse{1.0f / direction.x, 1.0f / direction.y, 1.0f / direction.z};
  float best = max_t;
  bool found = false;
  int stack[kMaxDepth];
  int top = 0;
  stack[top++] = 0;
  while (top > 0) {
    const Node& node = nodes_[stack[--top]];
    if (!physics::RayAabb(origin, inverse, best, node.bounds)) continue;
    if (node.count > 0) {
      for (int i = node.first; i < node.first + node.count; ++i) {
        physics::RayHitInfo candidate;
        // Passing best as the limit means a later hit can only be as near or nearer, and farther
        // boxes drop out.
        if (physics::RayTriangle(origin, direction, best, GetTriangle(i), candidate)) {
          best = candidate.distance;
          hit = candidate;
          found = true;
        }
      }
    } else {
      stack[top++] = node.first;
      stack[top++] = node.first + 1;
    }
  }
  return found;
}

}  // namespace bs
