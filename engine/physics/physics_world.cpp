/*
 * Keeps the lists of enabled colliders and bodies, answers ray and sphere queries over them, and
 * runs the fixed step. A step moves the bodies, pushes overlapping solids apart, then compares the
 * pairs that touch with the contacts remembered from earlier steps. The differences become events,
 * delivered only after detection is finished, because handlers may enable, disable or move things.
 * The contact list is the shared record: removing a collider erases its contacts, and delivery
 * looks a contact up again before telling anyone of a meeting or a stay.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"

namespace bs {
namespace {

bool IsFinite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A unit direction for a ray, or false for a ray that cannot meet anything.
bool PrepareRay(Vec3 origin, Vec3 direction, float max_distance, Vec3& unit) {
  // The comparison is negated so that NaN fails it too. An infinite max_distance passes and means
  // a ray without end.
  if (!IsFinite(origin) || !IsFinite(direction) || !(max_distance >= 0.0f)) return false;
  float length = direction.magnitude();
  if (!(length > 0.0f)) return false;
  unit = direction / length;
  return true;
}

// Every point: the reach of a ray without end.
constexpr physics::Aabb kEverywhere{{-Mathf::kInfinity, -Mathf::kInfinity, -Mathf::kInfinity},
                                    {Mathf::kInfinity, Mathf::kInfinity, Mathf::kInfinity}};

Vec3 VelocityOf(const Rigidbody* body) {
  return body != nullptr ? body->velocity() : Vec3{};
}

bool IsDynamic(const Rigidbody* body) {
  return body != nullptr && !body->isKinematic();
}

}  // namespace

PhysicsWorld::~PhysicsWorld() {
  // Colliders and bodies may outlive the physics, and a collider's destructor calls through this
  // pointer if it is not null.
  for (Collider* collider : colliders_) collider->physics_ = nullptr;
  for (Rigidbody* body : bodies_) body->physics_ = nullptr;
}

PhysicsWorld& PhysicsWorld::Of(World& world) {
  if (PhysicsWorld* physics = world.FindSystem<PhysicsWorld>()) return *physics;
  return world.AddSystem<PhysicsWorld>();
}

bool PhysicsWorld::Accepts(const Collider& collider, LayerMask layer_mask,
                           QueryTriggers triggers) const {
  if ((LayerBit(collider.layer()) & layer_mask) == 0) return false;
  return !(triggers == QueryTriggers::kIgnore && collider.isTrigger());
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float max_distance,
                                                LayerMask layer_mask,
                                                QueryTriggers triggers) const {
  Vec3 unit;
  if (!PrepareRay(origin, direction, max_distance, unit)) return std::nullopt;
  // An endless ray cannot use its end point: infinity times a zero component of the direction is
  // NaN, which would spoil the box.
  const physics::Aabb reach = std::isfinite(max_distance)
                                  ? physics::SegmentBounds(origin, origin + unit * max_distance)
                                  : kEverywhere;
  return NearestHit(origin, unit, max_distance, reach, layer_mask, triggers);
}

std::optional<RaycastHit> PhysicsWorld::NearestHit(Vec3 origin, Vec3 unit, float max_distance,
                                                   const physics::Aabb& reach, LayerMask layer_mask,
                                                   QueryTriggers triggers) const {
  // The limit shrinks to the best distance so far, so later colliders are tested against a shorter
  // ray. After a hit at 12, a collider met at 30 is out of reach.
  float limit = max_distance;
  Collider* nearest = nullptr;
  physics::RayHitInfo best{};
  for (const Placed& placed : PlacedColliders()) {
    if ((placed.layer_bit & layer_mask) == 0) continue;
    if (triggers == QueryTriggers::kIgnore && placed.trigger) continue;
    // A ball's stretch of flight is short: most colliders lie clear of the box around it.
    if (!reach.Overlaps(placed.bounds)) continue;
    physics::RayHitInfo hit;
    if (!physics::RayShape(*placed.shape, origin, unit, limit, hit)) continue;
    // The strict comparison leaves a tie with the collider found first, and the rows follow the
    // order of enabling.
    if (nearest == nullptr || hit.distance < best.distance) {
      nearest = placed.collider;
      best = hit;
      limit = hit.distance;
    }
  }
  if (nearest == nullptr) return std::nullopt;
  return RaycastHit{origin + unit * best.distance, best.normal, best.distance, nearest};
}

const std::vector<PhysicsWorld::Placed>& PhysicsWorld::PlacedColliders() const {
  const std::uint64_t version = world().queryVersion();
  // Two things can outdate the rows: a change counted by the world's query version, and a change
  // to the colliders themselves, which clears placed_valid_.
  if (placed_valid_ && placed_version_ == version) return placed_;
  placed_.clear();
  for (Collider* collider : colliders_) {
    const physics::WorldShape& shape = collider->worldShape();
    // The row points at the shape stored inside the collider, so it must be dropped before that
    // collider goes away; Remove does so.
    placed_.push_back(
        {shape.bounds, LayerBit(collider->layer()), collider->isTrigger(), &shape, collider});
  }
  placed_version_ = version;
  placed_valid_ = true;
  return placed_;
}

std::optional<RaycastHit> PhysicsWorld::Linecast(Vec3 start, Vec3 end, LayerMask layer_mask,
                                                 QueryTriggers triggers) const {
  Vec3 path = end - start;
  float length = path.magnitude();
  // Equal ends give no direction, and ends so far apart that the length overflows are turned away
  // as well.
  if (!(length > 0.0f) || !std::isfinite(length)) return std::nullopt;
  Vec3 unit;
  if (!PrepareRay(start, path / length, length, unit)) return std::nullopt;
  // The box from both ends, which does not wait for the direction to be worked out.
  return NearestHit(start, unit, length, physics::SegmentBounds(start, end), layer_mask, triggers);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float max_distance,
                                                 LayerMask layer_mask,
                                                 QueryTriggers triggers) const {
  std::vector<RaycastHit> hits;
  RaycastAll(origin, direction, max_distance, layer_mask, triggers, hits);
  return hits;
}

void PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float max_distance, LayerMask layer_mask,
                              QueryTriggers triggers, std::vector<RaycastHit>& hits) const {
  hits.clear();
  Vec3 unit;
  if (!PrepareRay(origin, direction, max_distance, unit)) return;
  // Unlike the nearest-hit search, this keeps the full max_distance for each collider, since
  // farther hits are wanted too.
  for (Collider* collider : colliders_) {
    if (!Accepts(*collider, layer_mask, triggers)) continue;
    physics::RayHitInfo hit;
    if (!physics::RayShape(collider->worldShape(), origin, unit, max_distance, hit)) continue;
    hits.push_back({origin + unit * hit.distance, hit.normal, hit.distance, collider});
  }
  // The stable sort keeps hits at equal distance in the order their colliders were enabled.
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& l, const RaycastHit& r) {
    return l.distance < r.distance;
  });
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 center, float radius, LayerMask layer_mask,
                                                   QueryTriggers triggers) const {
  std::vector<Collider*> found;
  OverlapSphere(center, radius, layer_mask, triggers, found);
  return found;
}

void PhysicsWorld::OverlapSphere(Vec3 center, float radius, LayerMask layer_mask,
                                 QueryTriggers triggers, std::vector<Collider*>& colliders) const {
  colliders.clear();
  // A radius of zero is allowed and tests a single point; negative, NaN and infinite radii leave
  // the list empty.
  if (!IsFinite(center) || !(radius >= 0.0f) || !std::isfinite(radius)) return;
  physics::WorldShape ball;
  ball.kind = physics::ShapeKind::kSphere;
  ball.sphere = {center, radius};
  Vec3 r{radius, radius, radius};
  ball.bounds = {center - r, center + r};
  for (Collider* collider : colliders_) {
    if (!Accepts(*collider, layer_mask, triggers)) continue;
    physics::ContactInfo contact;
    if (physics::ContactShapes(ball, collider->worldShape(), 0.0f, contact)) {
      colliders.push_back(collider);
    }
  }
}

void PhysicsWorld::Add(Collider& collider) {
  // Adding twice must not list a collider twice, or it would be tested and reported double.
  if (collider.physics_ == this) return;
  collider.physics_ = this;
  colliders_.push_back(&collider);
  collider.transform().WatchPose();
  ForgetPlacedColliders();
}

void PhysicsWorld::Remove(Collider& collider, bool notify) {
  // The collider leaves the list and loses its physics_ before any handler runs, so a handler that
  // disables it again finds nothing left to remove.
  colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &collider), colliders_.end());
  collider.physics_ = nullptr;
  ForgetPlacedColliders();
  std::vector<Contact> ended;
  for (auto it = contacts_.begin(); it != contacts_.end();) {
    if (it->a != &collider && it->b != &collider) {
      ++it;
      continue;
    }
    // The contact is copied out because it is erased on the next line. Solid contacts have no
    // parting message, so they are dropped silently.
    if (notify && it->trigger && (it->told_a || it->told_b)) ended.push_back(*it);
    it = contacts_.erase(it);
  }
  // Told after the bookkeeping is done: a handler may switch off further colliders.
  for (const Contact& contact : ended) {
    TellTriggerExit(*contact.a, *contact.b, contact.told_a, contact.told_b);
  }
}

void PhysicsWorld::Add(Rigidbody& body) {
  // Counted even if the body is already listed; a needless count only makes colliders look up
  // their body once more.
  ++bodies_version_;
  if (body.physics_ == this) return;
  body.physics_ = this;
  bodies_.push_back(&body);
}

void PhysicsWorld::Remove(Rigidbody& body) {
  ++bodies_version_;
  bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &body), bodies_.end());
  body.physics_ = nullptr;
}

void PhysicsWorld::Simulate(float dt) {
  // A handler that calls Simulate is turned away, since a nested step would rewrite the events and
  // entries being walked. A zero, negative or NaN dt does nothing.
  if (simulating_ || !(dt > 0.0f)) return;
  simulating_ = true;
  ++step_;
  Integrate(dt);
  CollectEntries();
  Resolve(dt);
  DetectContacts();
  // Partings first, then new and lasting contacts, each in a fixed order.
  for (const Event& event : events_) {
    if (event.kind == EventKind::kTriggerExit) Deliver(event);
  }
  for (const Event& event : events_) {
    if (event.kind != EventKind::kTriggerExit) Deliver(event);
  }
  events_.clear();
  entries_.clear();
  simulating_ = false;
}

void PhysicsWorld::Integrate(float dt) {
  for (Rigidbody* body : bodies_) {
    // A kinematic body is not moved here and its gathered pushes are discarded, but its velocity
    // still counts in the contact reports.
    if (body->is_kinematic_) {
      body->force_ = {};
      body->velocity_change_ = {};
      body->arrival_velocity_ = body->velocity_;
      continue;
    }
    Vec3 acceleration = body->force_ / body->mass_;
    if (body->use_gravity_) acceleration += gravity_;
    // Forces act over the step while velocity changes apply at once. With mass 2, force 10 and dt
    // 0.02, the acceleration is 5 and the speed gains 0.1.
    body->velocity_ += body->velocity_change_ + acceleration * dt;
    body->force_ = {};
    body->velocity_change_ = {};
    // Implicit damping stays stable for any drag.
    body->velocity_ *= 1.0f / (1.0f + body->drag_ * dt);
    body->angular_velocity_ *= 1.0f / (1.0f + body->angular_drag_ * dt);
    // Kept before Resolve takes the closing speed away, so that collision reports can still tell
    // how hard the bodies met.
    body->arrival_velocity_ = body->velocity_;

    Transform& t = body->transform();
    t.SetPosition(t.position() + body->velocity_ * dt);
    float spin = body->angular_velocity_.magnitude();
    // Dividing by the spin gives the axis, so a body that does not turn must be skipped.
    if (spin > 0.0f) {
      Quat turn = Quat::AngleAxis(spin * dt * Mathf::kRad2Deg, body->angular_velocity_ / spin);
      t.SetRotation(turn * t.rotation());
    }
  }
}

void PhysicsWorld::CollectEntries() {
  entries_.clear();
  for (Collider* collider : colliders_) {
    // Bodies and trigger flags are read once for the whole step; the shape is filled in only after
    // the bodies have been parted.
    entries_.push_back({collider, collider->attachedRigidbody(), collider->isTrigger(), nullptr});
  }
}

void PhysicsWorld::Resolve(float dt) {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Entry& mover = entries_[i];
    // Only solid colliders on dynamic bodies act as movers, so a pair of static or kinematic
    // colliders is never pushed apart.
    if (mover.trigger || !IsDynamic(mover.body)) continue;
    for (std::size_t j = 0; j < entries_.size(); ++j) {
      Entry& other = entries_[j];
      // Colliders of one body may overlap freely.
      if (j == i || other.trigger || other.body == mover.body) continue;
      // Two moving bodies are parted once, from the first of them.
      if (IsDynamic(other.body) && j < i) continue;
      physics::ContactInfo contact;
      // Shapes are asked for anew for each pair, because parting an earlier pair may have moved
      // either collider.
      if (!physics::ContactShapes(mover.collider->worldShape(), other.collider->worldShape(), 0.0f,
                                  contact)) {
        continue;
      }
      SeparateBodies(mover, other, contact, dt);
    }
  }
}

void PhysicsWorld::SeparateBodies(Entry& mover, Entry& other, const physics::ContactInfo& contact,
                                  float dt) {
  Rigidbody& a = *mover.body;
  Rigidbody* b = IsDynamic(other.body) ? other.body : nullptr;
  Vec3 n = contact.normal;
  // The lighter body gives way more: with masses 1 and 3, a takes 0.75 of the depth and b 0.25.
  // Against a static or kinematic collider, a takes it all.
  float share_a = b != nullptr ? b->mass_ / (a.mass_ + b->mass_) : 1.0f;
  Transform& ta = a.transform();
  ta.SetPosition(ta.position() + n * (contact.depth * share_a));
  if (b != nullptr) {
    Transform& tb = b->transform();
    tb.SetPosition(tb.position() - n * (contact.depth * (1.0f - share_a)));
  }
  // No bounce: the closing speed along the normal is taken away.
  float closing = Vec3::Dot(a.velocity_ - VelocityOf(b), n);
  // The normal points from the other collider toward a, so a negative value means they approach.
  // Bodies already parting keep their speed.
  if (closing < 0.0f) {
    if (b != nullptr) {
      // Equal and opposite impulses bring the closing speed to zero. With masses 1 and 3 closing
      // at 4, the impulse is 3: a changes by 3 and b by 1.
      float impulse = -closing / (1.0f / a.mass_ + 1.0f / b->mass_);
      a.velocity_ += n * (impulse / a.mass_);
      b->velocity_ -= n * (impulse / b->mass_);
    } else {
      a.velocity_ -= n * closing;
    }
  }
  // At dt 0.02 this keeps 1 / 1.1, about 0.91 of the speed. It applies once for each pair parted,
  // so a body touching two colliders is slowed twice.
  float keep = 1.0f / (1.0f + kContactFriction * dt);
  auto rub = [&](Rigidbody& body) {
    // Only the sliding part is damped; the speed along the normal was settled above.
    float along = Vec3::Dot(body.velocity_, n);
    body.velocity_ = n * along + (body.velocity_ - n * along) * keep;
    body.angular_velocity_ *= keep;
  };
  rub(a);
  if (b != nullptr) rub(*b);
}

PhysicsWorld::Contact* PhysicsWorld::FindContact(const Collider* a, const Collider* b,
                                                 bool trigger) {
  for (Contact& contact : contacts_) {
    // The pair matches in either order, since enabling and disabling can swap which collider is
    // listed first. The trigger flag must match too, so a pair that turns from solid to trigger
    // starts a new contact.
    if (contact.trigger == trigger &&
        ((contact.a == a && contact.b == b) || (contact.a == b && contact.b == a))) {
      return &contact;
    }
  }
  return nullptr;
}

void PhysicsWorld::DetectContacts() {
  for (Entry& entry : entries_) entry.shape = &entry.collider->worldShape();
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const Entry& a = entries_[i];
    for (std::size_t j = i + 1; j < entries_.size(); ++j) {
      const Entry& b = entries_[j];
      if (a.body == b.body) continue;  // both static, or parts of one body
      bool trigger = a.trigger || b.trigger;
      // Triggers go on past this point, so a kinematic body can set one off although it makes no
      // solid contact with static colliders.
      if (!trigger && !IsDynamic(a.body) && !IsDynamic(b.body)) continue;
      physics::ContactInfo info;
      // The margin is for solids only; a trigger has to be truly overlapped.
      if (!physics::ContactShapes(*a.shape, *b.shape, trigger ? 0.0f : kContactOffset, info)) {
        continue;
      }
      if (Contact* existing = FindContact(a.collider, b.collider, trigger)) {
        // Marks the contact as still alive for the sweep below. A lasting solid contact makes no
        // event.
        existing->seen_step = step_;
        if (trigger) events_.push_back({EventKind::kTriggerStay, existing->a, existing->b, info});
        continue;
      }
      // Recorded with neither side told; Deliver sets the flags as each side hears of it.
      contacts_.push_back({a.collider, b.collider, trigger, false, false, step_});
      events_.push_back({trigger ? EventKind::kTriggerEnter : EventKind::kCollisionEnter,
                         a.collider, b.collider, info});
    }
  }
  // Contacts not stamped in this step have parted.
  for (auto it = contacts_.begin(); it != contacts_.end();) {
    if (it->seen_step == step_) {
      ++it;
      continue;
    }
    // The flags travel with the event, because the contact itself is erased before delivery.
    if (it->trigger && (it->told_a || it->told_b)) {
      events_.push_back({EventKind::kTriggerExit, it->a, it->b, {}, it->told_a, it->told_b});
    }
    it = contacts_.erase(it);
  }
}

void PhysicsWorld::Deliver(const Event& event) {
  Collider& a = *event.a;
  Collider& b = *event.b;
  switch (event.kind) {
    case EventKind::kTriggerExit:
      TellTriggerExit(a, b, event.tell_a, event.tell_b);
      return;
    case EventKind::kTriggerEnter: {
      Contact* contact = FindContact(&a, &b, true);
      // A missing contact means that an earlier handler in this step had one of the colliders
      // removed.
      if (contact == nullptr || contact->told_a) return;
      // Set before the call, so that if this handler disables b, Remove tells a of the parting
      // while b, never told of the meeting, hears nothing.
      contact->told_a = true;
      Tell(a, [&](Component& c) { c.OnTriggerEnter(b); });
      // The first handler may have switched one of the two off, which ends the contact.
      contact = FindContact(&a, &b, true);
      if (contact == nullptr) return;
      contact->told_b = true;
      Tell(b, [&](Component& c) { c.OnTriggerEnter(a); });
      return;
    }
    case EventKind::kTriggerStay: {
      Contact* contact = FindContact(&a, &b, true);
      if (contact == nullptr) return;
      // Copied first, because the handler may change the contact list and leave the pointer
      // dangling.
      bool tell_b = contact->told_b;
      if (contact->told_a) Tell(a, [&](Component& c) { c.OnTriggerStay(b); });
      if (tell_b && FindContact(&a, &b, true) != nullptr) {
        Tell(b, [&](Component& c) { c.OnTriggerStay(a); });
      }
      return;
    }
    case EventKind::kCollisionEnter: {
      Contact* contact = FindContact(&a, &b, false);
      if (contact == nullptr || contact->told_a) return;
      contact->told_a = true;
      contact->told_b = true;
      Rigidbody* body_a = a.attachedRigidbody();
      Rigidbody* body_b = b.attachedRigidbody();
      // Arrival velocities are used because the current ones have already lost their closing part
      // in Resolve.
      Vec3 closing = ArrivalVelocityOf(body_a) - ArrivalVelocityOf(body_b);
      Collision seen_by_a(b, body_b, event.info.point, event.info.normal, closing);
      Tell(a, [&](Component& c) { c.OnCollisionEnter(seen_by_a); });
      if (FindContact(&a, &b, false) == nullptr) return;
      // For b the normal and the relative velocity are both reversed, so each receiver sees the
      // contact from its own side.
      Collision seen_by_b(a, body_a, event.info.point, -event.info.normal, -closing);
      Tell(b, [&](Component& c) { c.OnCollisionEnter(seen_by_b); });
      return;
    }
  }
}

Vec3 PhysicsWorld::ArrivalVelocityOf(const Rigidbody* body) {
  return body != nullptr ? body->arrival_velocity_ : Vec3{};
}

void PhysicsWorld::TellTriggerExit(Collider& a, Collider& b, bool tell_a, bool tell_b) {
  if (tell_a) Tell(a, [&](Component& c) { c.OnTriggerExit(b); });
  if (tell_b) Tell(b, [&](Component& c) { c.OnTriggerExit(a); });
}

template <class Hook>
void PhysicsWorld::Tell(Collider& receiver, Hook&& hook) {
  // A collider torn down with its object: nothing on the objects going with it hears more.
  bool leaving = receiver.destroyed();
  GameObject& object = receiver.gameObject();
  TellObject(object, hook, leaving);
  Rigidbody* body = receiver.attachedRigidbody();
  // The body often sits on a parent object. When it shares the collider's object, the second call
  // is skipped so that no component hears twice.
  if (body != nullptr && &body->gameObject() != &object) {
    TellObject(body->gameObject(), hook, leaving);
  }
}

template <class Hook>
void PhysicsWorld::TellObject(GameObject& object, Hook& hook, bool leaving) {
  // An object being switched off hears nothing, even from components not yet switched off.
  if (!object.activeInHierarchy() || (leaving && object.destroyed())) return;
  // By index: a handler may add components to the object.
  for (std::size_t i = 0; i < object.components().size(); ++i) {
    Component* component = object.components()[i].get();
    if (!component->isActiveAndEnabled()) continue;
    // A handler that throws a standard exception is logged, and the remaining components and
    // events still get their turn.
    try {
      hook(*component);
    } catch (const std::exception& e) {
      world().log().Error("contact handler of " + component->name() + " failed: " + e.what());
    }
  }
}

}  // namespace bs
