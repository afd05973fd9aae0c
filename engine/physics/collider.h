#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/math/vec3.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/world_pose.h"
#include "engine/physics/world_shape.h"

namespace bs {

class PhysicsWorld;
class Rigidbody;

// A solid shape or trigger volume on a GameObject. It takes its layer and tag from its object
// and its place, turn and scale from the object's transform. Ray tests meet it while it is
// enabled on an active object; trigger volumes report objects that enter and leave them.
class Collider : public Component {
 public:
  ~Collider() override;

  bool isTrigger() const { return is_trigger_; }
  void SetIsTrigger(bool is_trigger);
  int layer() const { return gameObject().layer(); }
  const std::string& tag() const { return gameObject().tag(); }
  bool CompareTag(std::string_view tag) const { return gameObject().CompareTag(tag); }

  // The enabled Rigidbody on this object or the nearest parent that has one.
  Rigidbody* attachedRigidbody() const;
  physics::ShapeKind shapeKind() const { return kind_; }
  // The shape where the object stands now.
  const physics::WorldShape& worldShape() const {
    const Transform& t = gameObject().transform();
    return stamp_.Matches(t) ? shape_ : Rebuild(t);
  }
  physics::Aabb bounds() const { return worldShape().bounds; }

  // A ray test against this collider alone, whatever its layer or trigger flag.
  std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction,
                                    float max_distance = Mathf::kInfinity) const;

  void OnEnable() final;
  void OnDisable() final;

 protected:
  explicit Collider(physics::ShapeKind kind) : kind_(kind) {}
  // Places the shape in the world from the object's transform.
  virtual void BuildShape(const Transform& transform, physics::WorldShape& shape) const = 0;
  // To be called when a setting of the shape changes, so that it is rebuilt at its next use.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;

  const physics::WorldShape& Rebuild(const Transform& transform) const;
  Rigidbody* FindRigidbody() const;

  physics::ShapeKind kind_;
  bool is_trigger_ = false;
  PhysicsWorld* physics_ = nullptr;
  mutable physics::PoseStamp stamp_;
  // attachedRigidbody as last found, while no body came or went and nothing was re-parented.
  mutable Rigidbody* body_ = nullptr;
  mutable std::uint64_t body_bodies_version_ = 0;
  mutable std::uint64_t body_hierarchy_version_ = 0;
  mutable bool body_known_ = false;
  mutable physics::WorldShape shape_;
};

}  // namespace bs
