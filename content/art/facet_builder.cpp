/*
 * Turns triangles and quads into flat-shaded mesh data. Every shape ends in Triangle, which
 * appends to the vertex, normal and colour arrays in step, so one index serves all three. Finish
 * passes them to a new Mesh and leaves the builder as it was.
 */
#include "content/art/facet_builder.h"

#include <memory>

namespace bs {
namespace art {

void FacetBuilder::Triangle(Vec3 a, Vec3 b, Vec3 c, Color color) {
  // Clockwise seen from the front in a left-handed frame: (b - a) x (c - a) looks out.
  Vec3 face = Vec3::Cross(b - a, c - a);
  // The squared length is compared, so faces under about 5e-7 square units go, before a near-zero
  // vector is normalized.
  if (face.sqrMagnitude() < 1e-12f) return;
  Vec3 normal = face.normalized();
  auto base = static_cast<std::uint32_t>(vertices_.size());
  for (Vec3 corner : {a, b, c}) {
    vertices_.push_back(corner);
    normals_.push_back(normal);
    colors_.push_back(color);
  }
  triangles_.insert(triangles_.end(), {base, base + 1, base + 2});
}

void FacetBuilder::Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color) {
  Triangle(a, b, c, color);
  Triangle(a, c, d, color);
}

void FacetBuilder::TriangleFacing(Vec3 a, Vec3 b, Vec3 c, Vec3 outward, Color color) {
  if (Vec3::Dot(Vec3::Cross(b - a, c - a), outward) < 0.0f) {
    Triangle(a, c, b, color);
  } else {
    Triangle(a, b, c, color);
  }
}

void FacetBuilder::QuadFacing(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward, Color color) {
  // Summing both halves lets one decide when the other is pinched to nothing.
  Vec3 face = Vec3::Cross(b - a, c - a) + Vec3::Cross(c - a, d - a);
  if (Vec3::Dot(face, outward) < 0.0f) {
    // Reversed order flips the winding and also splits the quad along b-d instead of a-c.
    Quad(d, c, b, a, color);
  } else {
    Quad(a, b, c, d, color);
  }
}

MeshHandle FacetBuilder::Finish(std::string name) const {
  auto mesh = std::make_shared<Mesh>(std::move(name));
  mesh->SetVertices(vertices_);
  mesh->SetNormals(normals_);
  mesh->SetColors(colors_);
  mesh->SetTriangles(triangles_);
  return mesh;
}

}  // namespace art
}  // namespace bs
