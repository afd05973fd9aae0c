#pragma once

#include <vector>

#include "engine/core/object_ref.h"

namespace bs {

class GameObject;
class World;

namespace content {

// How many campaign levels there are; the rank flags reach the last two.
inline constexpr int kCampaignLevelCount = 10;

// The campaign's levels as the level scene holds them, each in level order. A level's content
// ("Level N", with its LevelGoals and gold) holds its islands (tag and layer "Mountain"), and
// its enemies group "Enemies": offline AI ships and sea creatures, every one of them counted.
// Its route ("Route N") is a line of buoys from the player's start toward the enemies; its
// start ("Start N") is where the player's ship is set out.
struct CampaignLevels {
  std::vector<Ref<GameObject>> levels;
  std::vector<Ref<GameObject>> routes;
  std::vector<Ref<GameObject>> starts;
  std::vector<Ref<GameObject>> enemies;
};

// Every level and route, hidden until the level manager shows the chosen one.
CampaignLevels BuildCampaignLevels(World& world);

}  // namespace content
}  // namespace bs
