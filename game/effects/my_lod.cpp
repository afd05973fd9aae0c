/*
 * Compares the camera's distance with a limit from a repeating routine, begun at each enable, and
 * switches a list of renderers together.
 */
#include "game/effects/my_lod.h"

#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/renderer.h"

namespace bs {

void MyLOD::OnEnable() {
  if (!camera) camera = Camera::Main(world());
  StartRoutine("Watch", Watch());
}

Routine MyLOD::Watch() {
  while (true) {
    Check();
    co_await WaitSeconds{kCheckInterval};
  }
}

void MyLOD::Check() {
  const Camera* eye = camera.get();
  Renderer* first = Graphics.empty() ? nullptr : Graphics.front().get();
  if (eye == nullptr || first == nullptr) return;
  const float d = Vec3::Distance(transform().position(), eye->transform().position());
  const bool near = d < ViewDistance;
  // Renderers are touched only when the state changes. At exactly ViewDistance the ship already
  // counts as far, because the comparison is strict.
  if (near == first->enabled()) return;
  for (const Ref<Renderer>& renderer : Graphics) {
    if (Renderer* r = renderer.get()) r->SetEnabled(near);
  }
}

}  // namespace bs
