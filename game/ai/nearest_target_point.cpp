/*
 * Scans the World's tagged markers for the one closest to a ship.
 */
#include "game/ai/nearest_target_point.h"

#include "engine/core/world.h"

namespace bs {
namespace {

constexpr float kSearchReach = 10000.0f;

}  // namespace

GameObject* NearestTargetPoint(World& world, const GameObject& searcher) {
  const Vec3 from = searcher.transform().position();
  GameObject* nearest = nullptr;
  float best = kSearchReach;
  for (GameObject* marker : world.FindObjectsWithTag("TargetPoint")) {
    // The comparison is with the marker's root, so a searcher that is a child object would not
    // exclude its own ship.
    if (&marker->transform().root().gameObject() == &searcher) continue;
    const float d = Vec3::Distance(from, marker->transform().position());
    if (d < best) {
      best = d;
      nearest = marker;
    }
  }
  return nearest;
}

}  // namespace bs
