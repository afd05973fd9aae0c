#include "game/online/sea_water.h"

#include <memory>

#include "engine/graphics/mesh_renderer.h"

namespace bs {

void SeaWater::SetMode(Mode mode) {
  mode_ = mode;
  Apply();
}

void SeaWater::UseMaterial(const MaterialHandle& water) {
  auto* renderer = GetComponent<MeshRenderer>();
  if (renderer == nullptr) return;
  renderer->SetEnabled(true);
  renderer->SetSharedMaterial(water ? std::make_shared<Material>(*water) : nullptr);
  Apply();
}

void SeaWater::Apply() {
  auto* renderer = GetComponent<MeshRenderer>();
  if (renderer == nullptr || !renderer->sharedMaterial()) return;
  renderer->sharedMaterial()->SetFloat("Reflective", mode_ == Mode::kReflective ? 1.0f : 0.0f);
}

}  // namespace bs
