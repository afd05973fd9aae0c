#pragma once

#include "engine/math/vec3.h"

namespace bs {

class GameObject;
class OfflineAiTarget;
class ShipController;
class World;

namespace net {
class NetworkView;
}  // namespace net

// What a ball's hit does to ships and to the shooter, shared by both kinds of ball.
namespace ball_hits {

// The ship whose collider was hit (its root's ShipController), or nullptr.
ShipController* HitShip(GameObject& hit_object);
// The campaign AI ship whose hull was hit: the hit collider's grandparent.
OfflineAiTarget* OfflineAiShip(GameObject& hit_object);
// The firing ship itself: its root carries the shooter's view.
bool IsShootersShip(GameObject& hit_object, const net::NetworkView* shooter);
// This peer decides for the firing ship.
bool ShooterControlledHere(const net::NetworkView* shooter);
// A team battle hit on the shooter's own team.
bool SameTeam(World& world, const net::NetworkView& shooter, const ShipController& target);
// Damage to the target through its view, and the points to the shooter; a player's own shot
// also flies the points to the gold counter as gold.
void ScoreHit(World& world, const net::NetworkView& shooter, ShipController& target, int damage,
              int points, bool secure, Vec3 hit_point);
// A gold figure from the hit point's place on the screen; none when every figure is flying.
void FlyGold(World& world, Vec3 hit_point, int amount);

}  // namespace ball_hits

}  // namespace bs
