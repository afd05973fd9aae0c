/*
 * Drags a scene object with the touch at index 0. When the touch begins, Pick casts a ray and
 * stores the object hit, its half-extents and its distance from the finger; moves then use these
 * three values until the end of the touch lets the object go.
 */
#include "game/control/drag_touch.h"

#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/mesh_filter.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace bs {
namespace {

// Pick and Update both convert at depth 0, so the stored offset and the later touch points are
// comparable.
Vec3 TouchWorldPoint(const Camera& camera, Vec2 screen_point) {
  return camera.ScreenToWorldPoint({screen_point.x, screen_point.y, 0.0f});
}

}  // namespace

void DragTouch::Pick(Camera& camera, Vec2 screen_point) {
  const Ray ray = camera.ScreenPointToRay(screen_point);
  auto hit = PhysicsWorld::Of(world()).Raycast(ray.origin, ray.direction);
  if (!hit || hit->collider == nullptr) return;
  GameObject& object = hit->collider->gameObject();
  dragObject = &object;
  // Without a mesh the extents stay zero, and the object is then limited by its centre alone.
  dragObjectBounds = Vec2{};
  if (auto* filter = object.GetComponent<MeshFilter>()) {
    if (const MeshHandle& mesh = filter->sharedMesh()) {
      dragObjectBounds = {mesh->bounds().extents.x, mesh->bounds().extents.y};
    }
  }
  // Keeping this difference stops the object's centre from jumping under the finger at the first
  // move.
  offset = object.transform().position() - TouchWorldPoint(camera, screen_point);
}

void DragTouch::Update() {
  const Input* input = world().FindSystem<Input>();
  auto* camera = GetComponent<Camera>();
  if (input == nullptr || camera == nullptr || input->touchCount() < 1) return;
  const Touch& touch = input->GetTouch(0);
  if (touch.phase == TouchPhase::kBegan) {
    Pick(*camera, touch.position);
  } else if (touch.phase == TouchPhase::kMoved && dragObject) {
    Vec3 p = TouchWorldPoint(*camera, touch.position) + offset;
    const float s = camera->orthographicSize();
    const float a = camera->aspect();
    // Here s is half the view's height and s * a half its width: with s = 5, a = 2 and a
    // half-width of 1, x stays between -9 and 9. The range is centred on the world origin, which
    // presumes a camera at x = y = 0.
    p.x = Mathf::Clamp(p.x, dragObjectBounds.x - s * a, s * a - dragObjectBounds.x);
    p.y = Mathf::Clamp(p.y, dragObjectBounds.y - s, s - dragObjectBounds.y);
    dragObject->transform().SetPosition({p.x, p.y, 0.0f});
  } else if (touch.phase == TouchPhase::kEnded && dragObject) {
    dragObject = nullptr;
  }
}

}  // namespace bs
