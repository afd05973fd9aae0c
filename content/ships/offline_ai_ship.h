#pragma once

#include <string_view>

namespace bs {

class GameObject;
class World;

namespace content {

// An enemy ship of the campaign levels, sailed without a ship controller and without messages:
// NewAIShipController (health, sinking, the level's count), FollowPlayer on a NavMeshAgent,
// and the deck gunner NewAI with its gun one level down ("Guns/LongRangeGun", which fires
// through NewGunRpc); the hull "Body/Hull" (tag "Ship") one level down too, so that balls and
// rams find the controller two levels above what they hit; a "TargetPoint"; the label with its
// health bar; the catalogue ship's looks with the AI's sails. ship_name is a catalogue name
// ("Etruscan"); the level's numbers come as given.
struct OfflineAiShipValues {
  int health = 120;
  int damage = 15;
  float speed = 8.0f;
  float stopping_distance = 20.0f;
};

GameObject* BuildOfflineAiShip(World& world, std::string_view ship_name,
                               const OfflineAiShipValues& values, GameObject* parent = nullptr);

}  // namespace content
}  // namespace bs
