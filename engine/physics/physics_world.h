#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/world_system.h"
#include "engine/math/mathf.h"
#include "engine/math/vec3.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/shape_geometry.h"
#include "engine/physics/world_shape.h"

namespace bs {

class Collider;
class Component;
class GameObject;
class Rigidbody;
class World;

// The World's physics: ray and line tests against the enabled colliders of active objects, and
// at every fixed step the motion of rigid bodies and the contacts between colliders.
//
// Contacts are reported for pairs of colliders of which at least one moves with a Rigidbody
// (a kinematic one will do) and that do not move with the same body:
//   - trigger contacts, when either collider is a trigger: OnTriggerEnter once when they start
//     to overlap, OnTriggerStay at each later step, OnTriggerExit once when they part, when
//     either collider is disabled, its object deactivated or destroyed;
//   - solid contacts, when neither is a trigger and one body is not kinematic: OnCollisionEnter
//     once when they start to touch.
// Each is told to the enabled components of both colliders' objects and of the objects that
// carry their bodies.
class PhysicsWorld : public WorldSystem {
 public:
  // Solid colliders this close count as touching, so that a body resting on the sea stays in
  // one contact instead of flickering between touching and not.
  static constexpr float kContactOffset = 0.01f;
  // Share of the sliding and spinning speed that a resting body loses per second.
  static constexpr float kContactFriction = 5.0f;

  PhysicsWorld() = default;
  ~PhysicsWorld() override;

  // The World's physics, added on first use.
  static PhysicsWorld& Of(World& world);

  // 10 m/s2 downward unless changed.
  Vec3 gravity() const { return gravity_; }
  void SetGravity(Vec3 gravity) { gravity_ = gravity; }

  // The nearest collider on the layers of the mask that the ray from origin along direction
  // meets within max_distance. A ray that starts inside a box or sphere does not meet it; nor
  // does one that starts under the sea. Of two hits at the same distance the collider enabled
  // first wins.
  std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction,
                                    float max_distance = Mathf::kInfinity,
                                    LayerMask layer_mask = kDefaultRaycastLayers,
                                    QueryTriggers triggers = QueryTriggers::kCollide) const;
  // The first collider met on the way from start to end, tested in one piece so that a fast
  // ball cannot pass a thin collider between two frames.
  std::optional<RaycastHit> Linecast(Vec3 start, Vec3 end,
                                     LayerMask layer_mask = kDefaultRaycastLayers,
                                     QueryTriggers triggers = QueryTriggers::kCollide) const;
  // Every collider the ray meets (each once, at its nearest point), nearest first.
  std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction,
                                     float max_distance = Mathf::kInfinity,
                                     LayerMask layer_mask = kDefaultRaycastLayers,
                                     QueryTriggers triggers = QueryTriggers::kCollide) const;
  // The same into a caller's list (cleared first), which keeps its storage between calls.
  void RaycastAll(Vec3 origin, Vec3 direction, float max_distance, LayerMask layer_mask,
                  QueryTriggers triggers, std::vector<RaycastHit>& hits) const;
  // Every collider that touches the ball, in the order they were enabled.
  std::vector<Collider*> OverlapSphere(Vec3 center, float radius,
                                       LayerMask layer_mask = kEverythingMask,
                                       QueryTriggers triggers = QueryTriggers::kCollide) const;
  void OverlapSphere(Vec3 center, float radius, LayerMask layer_mask, QueryTriggers triggers,
                     std::vector<Collider*>& colliders) const;

  // The enabled colliders of active objects, in the order they were enabled.
  const std::vector<Collider*>& colliders() const { return colliders_; }

  void OnFixedStep(float dt) override { Simulate(dt); }
  // One physics step: moves the bodies, parts them from solid colliders, reports contacts.
  void Simulate(float dt);

 private:
  friend class Collider;
  friend class Rigidbody;

  enum class EventKind { kTriggerEnter, kTriggerStay, kTriggerExit, kCollisionEnter };
  struct Contact {
    Collider* a = nullptr;
    Collider* b = nullptr;
    bool trigger = false;
    // Each side is told of the parting only if it was told of the meeting.
    bool told_a = false;
    bool told_b = false;
    std::uint64_t seen_step = 0;
  };
  struct Event {
    EventKind kind;
    Collider* a;
    Collider* b;
    physics::ContactInfo info;
    bool tell_a = true;
    bool tell_b = true;
  };
  struct Entry {
    Collider* collider;
    Rigidbody* body;
    bool trigger;
    // Placed once per contact pass: nothing moves while contacts are found.
    const physics::WorldShape* shape;
  };
  // What a ray test reads of a collider, side by side for all of them, kept while nothing that
  // colliders stand on moves (World::queryVersion) and the colliders and their settings stay.
  struct Placed {
    physics::Aabb bounds;
    LayerMask layer_bit;
    bool trigger;
    const physics::WorldShape* shape;
    Collider* collider;
  };

  void Add(Collider& collider);
  // notify: tell both sides that their contacts ended (not while the collider is being freed).
  void Remove(Collider& collider, bool notify);
  void Add(Rigidbody& body);
  void Remove(Rigidbody& body);

  bool Accepts(const Collider& collider, LayerMask layer_mask, QueryTriggers triggers) const;
  // A collider was added or removed, or its trigger flag or shape settings changed.
  void ForgetPlacedColliders() { placed_valid_ = false; }
  const std::vector<Placed>& PlacedColliders() const;
  // The nearest hit of a ray whose stretch from origin along unit lies within reach.
  std::optional<RaycastHit> NearestHit(Vec3 origin, Vec3 unit, float max_distance,
                                       const physics::Aabb& reach, LayerMask layer_mask,
                                       QueryTriggers triggers) const;
  void Integrate(float dt);
  void CollectEntries();
  void Resolve(float dt);
  void SeparateBodies(Entry& mover, Entry& other, const physics::ContactInfo& contact, float dt);
  void DetectContacts();
  Contact* FindContact(const Collider* a, const Collider* b, bool trigger);
  void Deliver(const Event& event);
  static Vec3 ArrivalVelocityOf(const Rigidbody* body);
  void TellTriggerExit(Collider& a, Collider& b, bool tell_a, bool tell_b);
  // Calls the hook on the live components of the collider's object and of its body's object.
  template <class Hook>
  void Tell(Collider& receiver, Hook&& hook);
  template <class Hook>
  void TellObject(GameObject& object, Hook& hook, bool leaving);

  Vec3 gravity_{0.0f, -10.0f, 0.0f};
  std::vector<Collider*> colliders_;
  std::vector<Rigidbody*> bodies_;
  // Counts bodies coming and going: colliders keep the body they move with until it changes.
  std::uint64_t bodies_version_ = 0;
  std::vector<Contact> contacts_;
  std::vector<Entry> entries_;
  std::vector<Event> events_;
  std::uint64_t step_ = 0;
  bool simulating_ = false;
  mutable std::vector<Placed> placed_;
  mutable std::uint64_t placed_version_ = 0;
  mutable bool placed_valid_ = false;
};

}  // namespace bs
