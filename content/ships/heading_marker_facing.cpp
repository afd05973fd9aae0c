#include "content/ships/heading_marker_facing.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/math/quat.h"

namespace bs {

void HeadingMarkerFacing::OnEnable() {
  GameObject* ship = Ship.get();
  if (ship == nullptr) return;
  Vec3 away = transform().position() - ship->transform().position();
  away.y = 0.0f;
  // A marker right on the ship has no way to point: it keeps the way it faced.
  if (away.sqrMagnitude() < 1e-6f) return;
  transform().SetRotation(Quat::LookRotation(away));
}

}  // namespace bs
