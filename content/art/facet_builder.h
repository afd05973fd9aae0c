#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/graphics/mesh.h"
#include "engine/math/color.h"
#include "engine/math/vec3.h"

namespace bs {
namespace art {

// Collects flat-shaded, coloured triangles: each face keeps its own corners, which gives the
// crisp low-poly look and lets one mesh carry many colours without a texture.
class FacetBuilder {
 public:
  // a, b, c clockwise seen from the front. Faces pinched to a line are left out.
  void Triangle(Vec3 a, Vec3 b, Vec3 c, Color color);
  // Corners in order around the quad, clockwise seen from the front.
  void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color);
  // The same faces turned so that their front looks along outward (for solids whose winding is
  // easier to state by the side a face looks to).
  void TriangleFacing(Vec3 a, Vec3 b, Vec3 c, Vec3 outward, Color color);
  void QuadFacing(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward, Color color);

  int triangleCount() const { return static_cast<int>(triangles_.size() / 3); }
  MeshHandle Finish(std::string name) const;

 private:
  std::vector<Vec3> vertices_;
  std::vector<Vec3> normals_;
  std::vector<Color> colors_;
  std::vector<std::uint32_t> triangles_;
};

}  // namespace art
}  // namespace bs
