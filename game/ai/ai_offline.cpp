/*
 * Sails a ship through one shared point, shipDirection: Update turns toward it and moves forward
 * each frame, while the Decide routine replaces it every few seconds. A new point is stored only
 * when the straight line to it, and for a moving ship also a simulated run of the probe, misses
 * the mountain layer. Otherwise the old heading stands.
 */
#include "game/ai/ai_offline.h"

#include "engine/core/world.h"
#include "engine/math/quat.h"
#include "engine/physics/physics_world.h"
#include "game/ai/nearest_target_point.h"

namespace bs {

void AiOffline::Start() {
  shipDirection =
      DirectionForward ? DirectionForward->transform().position() : transform().position();
  refTra = world().CreateObject(gameObject().name() + " course probe");
  StartRoutine("Decide", Decide());
}

void AiOffline::Update() {
  const float dt = world().time().deltaTime();
  const Vec3 position = transform().position();
  // Taking the ship's own height keeps the turn level, whatever the height of the heading point.
  const Vec3 target{shipDirection.x, position.y, shipDirection.z};
  const Vec3 way = target - position;
  if (way.sqrMagnitude() > 0.0f) {
    const Quat facing = Quat::LookRotation(way);
    transform().SetRotation(
        Quat::RotateTowards(transform().rotation(), facing, RotationSpeed * dt));
    // With the heading point left where it was, the ship would sail past it and turn back.
    if (transform().rotation() == facing && DirectionForward) {
      // On course: sail straight on.
      shipDirection = DirectionForward->transform().position();
    }
  }
  transform().SetPosition(transform().position() + transform().forward() * (Speed * dt));
}

Routine AiOffline::Decide() {
  while (true) {
    ChooseDirection();
    co_await WaitSeconds{choseDirectionSpeed};
  }
}

void AiOffline::ChooseDirection() {
  GameObject* marker = NearestTargetPoint(world(), gameObject());
  if (marker == nullptr) return;
  const Vec3 position = transform().position();
  const Vec3 aim = marker->transform().position();
  Vec3 goal = aim;
  if (Vec3::Distance(position, aim) < static_cast<float>(collisionDistance)) {
    const Vec3 right = transform().TransformPoint(Vec3::right() * kSheerOff);
    const Vec3 left = transform().TransformPoint(Vec3::left() * kSheerOff);
    goal = Vec3::Distance(right, aim) > Vec3::Distance(left, aim) ? right : left;
  }
  const PhysicsWorld& physics = PhysicsWorld::Of(world());
  if (physics.Linecast(position, goal, MountainsLayer)) return;
  // Without speed the probe's legs would have no length, so the line check alone decides.
  if (Speed <= 0.0f) {
    shipDirection = goal;
    return;
  }
  GameObject* probe = refTra.get();
  if (probe == nullptr) return;
  Transform& course = probe->transform();
  course.SetPositionAndRotation(position, transform().rotation());
  for (int leg = 0; leg < kCourseLegs; ++leg) {
    const Vec3 start = course.position();
    // A leg stands for Speed seconds of sailing: at speed 5 and turn rate 10 it is 25 units long
    // and followed by a turn of up to 50, so six legs look 150 units ahead.
    course.SetPosition(start + course.forward() * (Speed * Speed));
    const Vec3 toward = Vec3{goal.x, position.y, goal.z} - course.position();
    if (toward.sqrMagnitude() > 0.0f) {
      course.SetRotation(Quat::RotateTowards(course.rotation(), Quat::LookRotation(toward),
                                             Speed * RotationSpeed));
    }
    if (physics.Linecast(start, course.position(), MountainsLayer)) return;
  }
  shipDirection = goal;
}

}  // namespace bs
