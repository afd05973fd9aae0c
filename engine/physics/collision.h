#pragma once

#include "engine/math/vec3.h"

namespace bs {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// A solid contact as the receiving object sees it: the other collider, its body, where they met,
// the normal pointing from the other collider toward the receiver, and how fast they closed.
class Collision {
 public:
  Collision(Collider& other, Rigidbody* other_body, Vec3 point, Vec3 normal, Vec3 relative_velocity)
      : collider_(&other),
        rigidbody_(other_body),
        point_(point),
        normal_(normal),
        relative_velocity_(relative_velocity) {}

  Collider& collider() const { return *collider_; }
  Rigidbody* rigidbody() const { return rigidbody_; }
  GameObject& gameObject() const;
  Transform& transform() const;
  // The first (and only reported) contact point.
  Vec3 point() const { return point_; }
  Vec3 normal() const { return normal_; }
  // The receiver's velocity minus the other's, at the moment of contact.
  Vec3 relativeVelocity() const { return relative_velocity_; }

 private:
  Collider* collider_;
  Rigidbody* rigidbody_;
  Vec3 point_;
  Vec3 normal_;
  Vec3 relative_velocity_;
};

}  // namespace bs
