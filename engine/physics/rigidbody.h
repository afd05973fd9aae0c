#pragma once

#include "engine/core/component.h"
#include "engine/math/vec3.h"

namespace bs {

class PhysicsWorld;

enum class ForceMode { kForce, kAcceleration, kImpulse, kVelocityChange };

// A body that the physics step moves: falling debris and wreckage. It falls under gravity, slows
// with drag and comes to rest on solid colliders (the sea included) instead of passing through.
// A kinematic body (a sailing ship, moved by its own scripts) is never moved by physics but
// still lets its colliders report trigger contacts. The colliders on its object and on its
// children move with it.
class Rigidbody : public Component {
 public:
  Vec3 velocity() const { return velocity_; }
  void SetVelocity(Vec3 velocity) { velocity_ = velocity; }
  // Radians per second about each world axis.
  Vec3 angularVelocity() const { return angular_velocity_; }
  void SetAngularVelocity(Vec3 angular_velocity) { angular_velocity_ = angular_velocity; }
  float mass() const { return mass_; }
  // Masses at or below zero are taken as a tiny positive mass.
  void SetMass(float mass) { mass_ = mass > kMinMass ? mass : kMinMass; }
  // Share of the speed lost per second (1 / (1 + drag * dt) per step).
  float drag() const { return drag_; }
  void SetDrag(float drag) { drag_ = drag > 0.0f ? drag : 0.0f; }
  float angularDrag() const { return angular_drag_; }
  void SetAngularDrag(float drag) { angular_drag_ = drag > 0.0f ? drag : 0.0f; }
  bool isKinematic() const { return is_kinematic_; }
  void SetIsKinematic(bool is_kinematic) { is_kinematic_ = is_kinematic; }
  bool useGravity() const { return use_gravity_; }
  void SetUseGravity(bool use_gravity) { use_gravity_ = use_gravity; }

  // Pushes applied at the next physics step; ignored by kinematic bodies.
  void AddForce(Vec3 force, ForceMode mode = ForceMode::kForce);

  void OnEnable() final;
  void OnDisable() final;
  ~Rigidbody() override;

 private:
  friend class PhysicsWorld;
  static constexpr float kMinMass = 1e-4f;

  Vec3 velocity_;
  Vec3 angular_velocity_;
  Vec3 force_;             // newtons, for the next step
  Vec3 velocity_change_;   // metres per second, for the next step
  Vec3 arrival_velocity_;  // before this step's contacts slowed it: how hard it landed
  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angular_drag_ = 0.05f;
  bool is_kinematic_ = false;
  bool use_gravity_ = true;
  PhysicsWorld* physics_ = nullptr;
};

}  // namespace bs
