/*
 * Draws the aiming arcs of a gun group and moves a marker to the point where an arc meets
 * something. Start prepares the muzzle speed and the markers, which StartDrawPath relies on. A
 * routine then bends the ribbons once a frame until StopDrawPath ends it and hides them. The
 * points held by the LineRenderers carry over between frames: the hit test reads the previous arc
 * while the new one is written over it.
 */
#include "game/weapons/ball_short_range_path.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/graphics/line_renderer.h"
#include "engine/math/mathf.h"
#include "engine/physics/physics_world.h"
#include "game/weapons/gun.h"

namespace bs {

void BallShortRangePath::Start() {
  if (auto* gun = GetComponent<Gun>()) {
    speed = Gun::ShortRangeSpeed(std::fabs(gun->MaxNegRotX), gun->MaxRange());
  }
  hitIndicators.clear();
  for (std::size_t i = 0; i < ShootPaths.size(); ++i) {
    // Without a marker resource a null entry is still added, so the list stays as long as
    // ShootPaths.
    GameObject* marker =
        HitIndicator.empty() ? nullptr : world().prefabs().Instantiate(HitIndicator);
    if (marker != nullptr) marker->SetActive(false);
    hitIndicators.emplace_back(marker);
  }
}

void BallShortRangePath::StartDrawPath(float delay) {
  for (const Ref<GameObject>& marker : hitIndicators) {
    if (marker) marker->SetActive(true);
  }
  StartRoutine("drawPath", drawPath(delay));
}

void BallShortRangePath::StopDrawPath() {
  // The drawing loop has no exit of its own, so it is ended here.
  StopRoutine("drawPath");
  for (const Ref<GameObject>& ribbon : ShootPaths) {
    if (ribbon) ribbon->SetActive(false);
  }
  for (const Ref<GameObject>& marker : hitIndicators) {
    if (marker) marker->SetActive(false);
  }
}

Routine BallShortRangePath::drawPath(float delay) {
  std::vector<shootPath> paths;
  for (const Ref<GameObject>& ribbon : ShootPaths) {
    if (!ribbon) continue;
    ribbon->SetActive(true);
    paths.push_back({false, ribbon->GetComponent<LineRenderer>()});
  }
  // Meanwhile the ribbons keep the shape they last had.
  co_await WaitSeconds{delay};
  while (true) {
    Bend(paths);
    co_await NextFrame{};
  }
}

void BallShortRangePath::Bend(std::vector<shootPath>& paths) {
  // The first ribbon sets the point count for all of them, so nothing is bent without its line.
  if (paths.empty() || !paths.front().Line) return;
  const float pitch = SR_Gun ? SR_Gun->transform().localEulerAngles().x : 0.0f;
  // A raised pivot with pitch 350 gives 10 degrees; one lowered by 5 gives 355, which has the sine
  // of -5.
  angle = 360.0f - pitch;
  const float roll = transform().eulerAngles().z;
  for (shootPath& path : paths) {
    path.IsHit = false;
    if (!path.Line) continue;
    Transform& ribbon = path.Line->transform();
    // The elevation is already in the points, so the ribbon's own pitch is zeroed; otherwise it
    // would count twice.
    ribbon.SetRotation(Quat::Euler(0.0f, ribbon.eulerAngles().y, roll));
  }
  const float rad = angle * Mathf::kDeg2Rad;
  const PhysicsWorld& physics = PhysicsWorld::Of(world());
  const int points = paths.front().Line->positionCount();
  for (int k = 0; k < points; ++k) {
    const float s = static_cast<float>(k) * TimerPlus;
    // Height under gravity 10: at speed 40 and 30 degrees, one second gives 20 - 5 = 15.
    const float y = speed * s * std::sin(rad) - 5.0f * s * s;
    const float z = speed * s * std::cos(rad);
    for (std::size_t j = 0; j < paths.size(); ++j) {
      LineRenderer* line = paths[j].Line.get();
      if (line == nullptr || k >= line->positionCount()) continue;
      // The arc as drawn last frame: this point to the next.
      const Transform& frame = line->transform();
      // Points k and k + 1 must be read before SetPosition below replaces point k. The last point
      // has no successor, so its length is 0 and no ray is cast.
      const Vec3 p1 = frame.TransformPoint(line->GetPosition(k));
      const Vec3 p2 =
          k + 1 < line->positionCount() ? frame.TransformPoint(line->GetPosition(k + 1)) : p1;
      const float length = Vec3::Distance(p1, p2);
      if (!paths[j].IsHit && length > 0.0f) {
        auto hit = physics.Raycast(p1, p2 - p1, length, kEverythingMask);
        if (hit) {
          if (j < hitIndicators.size() && hitIndicators[j]) {
            hitIndicators[j]->transform().SetPosition(hit->point);
          }
          paths[j].IsHit = true;
        }
      }
      const Vec3 old = line->GetPosition(k);
      line->SetPosition(k, {old.x, y, z});
    }
  }
}

}  // namespace bs
