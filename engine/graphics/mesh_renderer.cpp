/*
 * Looks up the MeshFilter at every call, so a swapped mesh counts from the next call on, and boxes
 * the mesh's placed corners in world axes.
 */
#include "engine/graphics/mesh_renderer.h"

#include "engine/core/game_object.h"
#include "engine/graphics/mesh_filter.h"

namespace bs {

Mesh* MeshRenderer::mesh() const {
  const MeshFilter* filter = GetComponent<MeshFilter>();
  return filter != nullptr ? filter->sharedMesh().get() : nullptr;
}

Bounds MeshRenderer::bounds() const {
  const Mesh* shown = mesh();
  if (shown == nullptr) return Bounds(transform().position(), Vec3::zero());
  // The eight corners of the local box, placed in the world.
  const Bounds& local = shown->bounds();
  Matrix4 placement = transform().localToWorldMatrix();
  Vec3 lo = local.min();
  Vec3 hi = local.max();
  Bounds out(placement.MultiplyPoint3x4(lo), Vec3::zero());
  // Corner 0 is lo, already in out. The bits of corner pick hi over lo: 5 (binary 101) takes hi.x,
  // lo.y, hi.z.
  for (int corner = 1; corner < 8; ++corner) {
    Vec3 p{(corner & 1) != 0 ? hi.x : lo.x, (corner & 2) != 0 ? hi.y : lo.y,
           (corner & 4) != 0 ? hi.z : lo.z};
    out.Encapsulate(placement.MultiplyPoint3x4(p));
  }
  return out;
}

}  // namespace bs
