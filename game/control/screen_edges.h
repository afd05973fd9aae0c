#pragma once

#include "engine/math/vec2.h"

namespace bs {

class GameObject;

// Ties a screen's widgets, laid out from the centre of its reference resolution, to the edges
// they lie near, so that on a screen longer or taller than the reference the side controls go
// out to the sides instead of keeping to the middle: a widget whose centre lies in the outer
// quarter of the reference width keeps its distance from that side of the screen, and likewise
// for the height; along an axis where it lies nearer the middle it keeps to the centre. On a
// screen of the reference's shape nothing moves. Applied to the children of `screen` (and of any
// of them that fills its parent) that are still tied to the centre, so applying it again leaves
// what was tied before as it is.
void AnchorToNearEdges(GameObject& screen, Vec2 reference);

}  // namespace bs
