#include "render/view_culling.h"

namespace bs {

bool OutsideView(const Bounds& box, const Matrix4& model, const Matrix4& view_projection) {
  const Matrix4 m = view_projection * model;
  // Bit 2k: beyond the plane on the low side of axis k; bit 2k+1: beyond its high side.
  unsigned all_beyond = 0x3fu;
  for (int corner = 0; corner < 8; ++corner) {
    const float p[3] = {box.center.x + ((corner & 1) ? box.extents.x : -box.extents.x),
                        box.center.y + ((corner & 2) ? box.extents.y : -box.extents.y),
                        box.center.z + ((corner & 4) ? box.extents.z : -box.extents.z)};
    const float w = m(3, 0) * p[0] + m(3, 1) * p[1] + m(3, 2) * p[2] + m(3, 3);
    unsigned beyond = 0;
    for (int axis = 0; axis < 3; ++axis) {
      const float c = m(axis, 0) * p[0] + m(axis, 1) * p[1] + m(axis, 2) * p[2] + m(axis, 3);
      if (c < -w) beyond |= 1u << (2 * axis);
      if (c > w) beyond |= 2u << (2 * axis);
    }
    all_beyond &= beyond;
    if (all_beyond == 0) return false;
  }
  return true;
}

}  // namespace bs
