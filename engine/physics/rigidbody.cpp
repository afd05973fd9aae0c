/*
 * Sums pushes by kind until the next physics step, and ties the body's place in its physics world
 * to enabling, disabling and destruction.
 */
#include "engine/physics/rigidbody.h"

#include "engine/physics/physics_world.h"

namespace bs {

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  switch (mode) {
    case ForceMode::kForce:
      force_ += force;
      break;
    case ForceMode::kAcceleration:
      force_ += force * mass_;
      break;
    case ForceMode::kImpulse:
      // An impulse of 10 on a mass of 2 adds 5 to the velocity.
      velocity_change_ += force / mass_;
      break;
    case ForceMode::kVelocityChange:
      velocity_change_ += force;
      break;
  }
}

void Rigidbody::OnEnable() {
  PhysicsWorld::Of(world()).Add(*this);
}

void Rigidbody::OnDisable() {
  if (physics_ != nullptr) physics_->Remove(*this);
}

Rigidbody::~Rigidbody() {
  if (physics_ != nullptr) physics_->Remove(*this);
}

}  // namespace bs
