#pragma once

#include "engine/core/object_ref.h"

namespace bs {

class GameObject;
class Transform;

// Reaches a child object named by a reference that is read every frame (a ball's visible
// ball). A reference reads in constant time through the World's table of live objects, so
// this is the reference itself: nothing is kept between frames that could go stale.
class ChildLink {
 public:
  GameObject* Get(const Ref<GameObject>& ref, const Transform& parent);
};

}  // namespace bs
