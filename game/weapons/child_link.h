#pragma once

#include "engine/core/object_ref.h"

namespace bs {

class GameObject;
class Transform;

// Reaches a child object named by a reference that is read every frame (a ball's visible
// ball) without looking it up by id each time. What it found last stands while that object
// is still a child of the same parent and the reference still names it; otherwise the
// reference is read again.
class ChildLink {
 public:
  GameObject* Get(const Ref<GameObject>& ref, const Transform& parent);

 private:
  GameObject* last_ = nullptr;
};

}  // namespace bs
