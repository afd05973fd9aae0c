#pragma once

#include "engine/graphics/bounds.h"
#include "engine/math/matrix4.h"

namespace bs {

// Whether a mesh's box, placed by its model matrix, lies wholly outside a view: all eight of its
// corners beyond the same one of the view's six clipping planes. A software GPU works every
// vertex it is given on the drawing thread, seen or not, so such meshes are left out.
bool OutsideView(const Bounds& box, const Matrix4& model, const Matrix4& view_projection);

}  // namespace bs
