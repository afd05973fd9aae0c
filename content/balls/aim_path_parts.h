#pragma once

#include "engine/core/layers.h"

namespace bs {

class BallLongRangePath;
class BallShortRangePath;
class GameObject;
class Gun;
class World;

namespace aim_path_parts {
// Points of a ribbon and the flight time between two neighbouring points.
inline constexpr int kRibbonPoints = 40;
inline constexpr float kTimerPlus = 0.05f;
}  // namespace aim_path_parts

// A broadside group's aim path, switched off until the group's set-up switches it on for the
// local player's ship: one ribbon from each barrel's ball spawn point and the hit marker
// template. pivot is the group's aiming pivot, whose local pitch is the elevation.
BallShortRangePath& AddBroadsideAimPath(World& world, Gun& group, GameObject& pivot);

// The deck gun's aim path on holder: one ribbon from each barrel's ball spawn point, solved
// toward the water layers under the crosshair for the deck-gun ball's flight time. The ribbons
// span the whole flight, so each ends where its ball would land.
BallLongRangePath& AddDeckGunAimPath(World& world, GameObject& holder, const Gun& deck_gun,
                                     LayerMask water);

}  // namespace bs
