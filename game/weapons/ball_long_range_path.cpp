/*
 * Keeps the aiming ribbons in shape with two endless routines that share SpList. getHitPoint turns
 * each ribbon towards the aimed water point and stores its Speed and Angle; drawPath turns these
 * into line points. OnEnable stops both before starting them, so one copy of each runs.
 */
#include "game/weapons/ball_long_range_path.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/line_renderer.h"
#include "engine/math/mathf.h"
#include "engine/physics/physics_world.h"
#include "game/weapons/gun_rpc.h"

namespace bs {

void BallLongRangePath::OnEnable() {
  for (ShootPath& path : SpList) {
    if (!path.Line && path.ShootPathTra)
      path.Line = path.ShootPathTra->GetComponent<LineRenderer>();
  }
  // A component switched off and on again on an active object still runs its old routines.
  StopRoutine("getHitPoint");
  StopRoutine("drawPath");
  StartRoutine("getHitPoint", getHitPoint());
  StartRoutine("drawPath", drawPath());
}

Routine BallLongRangePath::getHitPoint() {
  // Camera and crosshair are looked up once per activation; a main camera that appears later is
  // picked up at the next one.
  Camera* found = Camera::Main(world());
  Ref<Camera> camera = found;
  Ref<GameObject> crosshair;
  if (found != nullptr) {
    if (Transform* child = found->transform().Find(kCrosshair)) crosshair = &child->gameObject();
  }
  while (true) {
    if (camera) {
      // Through the crosshair where there is one, else straight ahead of the camera.
      Ray ray(camera->transform().position(), camera->transform().forward());
      if (crosshair) {
        const Vec3 screen = camera->WorldToScreenPoint(crosshair->transform().position());
        ray = camera->ScreenPointToRay({screen.x, screen.y});
      }
      auto hit =
          PhysicsWorld::Of(world()).Raycast(ray.origin, ray.direction, kAimDistance, WaterLayer);
      // Aimed above the horizon: the ribbons keep their last arc.
      if (hit) {
        const Vec3 p = hit->point;
        for (ShootPath& path : SpList) {
          if (!path.ShootPathTra) continue;
          Transform& ribbon = path.ShootPathTra->transform();
          const Vec3 at = ribbon.position();
          // Levelled to the ribbon's own height, so the ribbon turns sideways only and the climb
          // is left to Angle. If the point lies straight above or below, there is no direction to
          // face and the turn is skipped.
          const Vec3 level{p.x, at.y, p.z};
          if (level != at) ribbon.LookAt(level);
          const float d = Vec3::Distance(at, p);
          // Negative when the water lies below the ribbon: from height 3 to water at 0 it is -3.
          const float h = p.y - at.y;
          path.Angle = GunRPC::ShootingAngle(d, FlightTime, h);
          path.Speed = GunRPC::ProjectileSpeed(path.Angle, d, FlightTime);
        }
      }
    }
    co_await NextFrame{};
  }
}

Routine BallLongRangePath::drawPath() {
  while (true) {
    for (ShootPath& path : SpList) {
      LineRenderer* line = path.Line.get();
      // A solution that is not finite leaves the ribbon's last points in place.
      if (line == nullptr || !std::isfinite(path.Speed) || !std::isfinite(path.Angle)) continue;
      const float rad = path.Angle * Mathf::kDeg2Rad;
      for (int k = 0; k < line->positionCount(); ++k) {
        const float s = static_cast<float>(k) * TimerPlus;
        const Vec3 old = line->GetPosition(k);
        // The 5 is half the gravity of 10 that ArcPoint uses, so ribbon and ball share one curve.
        // With TimerPlus 0.1, point 10 stands for 1 s: at Speed 20 and Angle 30 it is 5 high and
        // about 17.3 ahead.
        line->SetPosition(k, {old.x, path.Speed * s * std::sin(rad) - 5.0f * s * s,
                              path.Speed * s * std::cos(rad)});
      }
    }
    co_await NextFrame{};
  }
}

}  // namespace bs
