#pragma once
// The campaign's tenth level, whose seven islands are the most, on the level scene's sea: its
// navigation geometry and, for each island, a way from well before it to well behind it, whose
// straight line runs over land.

#include <utility>
#include <vector>

#include "content/levels/campaign_levels.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_geometry.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/physics/physics_world.h"
#include "scenes/scene_catalog.h"

namespace bs::navbench {

struct LastLevel {
  World world;
  NavGeometry geometry;
  std::vector<std::pair<Vec3, Vec3>> crossings;

  LastLevel() {
    RegisterGameLayers(world);
    PhysicsWorld::Of(world);
    const content::CampaignLevels campaign = content::BuildCampaignLevels(world);
    GameObject* level = campaign.levels.back().get();
    level->SetActive(true);
    geometry = CollectNavGeometry(world, {-600, 0, -600}, {600, 0, 600}, 0.0f,
                                  world.layers().GetMask({"Mountain"}));
    for (const Transform* child : level->transform().children()) {
      if (child->gameObject().tag() != "Mountain") continue;
      const Vec3 at = child->position();
      crossings.push_back({at + Vec3{0, 0, -110}, at + Vec3{0, 0, 110}});
    }
  }
};

inline float Length(const NavPath& path) {
  float length = 0.0f;
  for (std::size_t i = 1; i < path.corners.size(); ++i) {
    length += Vec3::Distance(path.corners[i - 1], path.corners[i]);
  }
  return length;
}

}  // namespace bs::navbench
