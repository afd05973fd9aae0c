#include "content/balls/aim_path_parts.h"

#include "content/balls/ball_prefabs.h"
#include "engine/core/world.h"
#include "engine/graphics/line_renderer.h"
#include "game/weapons/ball_long_range_path.h"
#include "game/weapons/ball_short_range_path.h"
#include "game/weapons/gun.h"

namespace bs {

namespace {

// How a ribbon looks from its barrel to its far end.
struct RibbonLook {
  Color color;
  float start_width;
  float end_width;
  float end_alpha;
};

// A broadside's ribbons run a few dozen metres beside the camera and fade out.
constexpr RibbonLook kBroadsideRibbon{{1.0f, 0.85f, 0.3f, 0.9f}, 0.3f, 0.15f, 0.2f};
// The deck gun's run a hundred metres and more ahead: they widen and stay clear to the end, which
// marks where the ball comes down.
constexpr RibbonLook kDeckGunRibbon{{1.0f, 1.0f, 0.9f, 0.95f}, 0.35f, 1.1f, 0.8f};

// A ribbon in its own frame at a barrel's spawn point, facing along the group.
GameObject* MakeRibbon(World& world, GameObject& parent, const Gun& gun, int barrel,
                       const RibbonLook& look) {
  GameObject* ribbon = world.CreateObject("ShootPath" + std::to_string(barrel), &parent);
  ribbon->transform().SetPosition(gun.SpawnPoint(barrel));
  ribbon->transform().SetRotation(gun.transform().rotation());
  auto* line = ribbon->AddComponent<LineRenderer>();
  line->SetUseWorldSpace(false);
  line->SetPositionCount(aim_path_parts::kRibbonPoints);
  line->SetWidth(look.start_width, look.end_width);
  const Color c = look.color;
  line->SetColors(c, Color{c.r, c.g, c.b, look.end_alpha});
  return ribbon;
}

}  // namespace

BallShortRangePath& AddBroadsideAimPath(World& world, Gun& group, GameObject& pivot) {
  auto* path = group.gameObject().AddComponent<BallShortRangePath>();
  path->SetEnabled(false);
  path->SR_Gun = &pivot;
  path->TimerPlus = aim_path_parts::kTimerPlus;
  path->HitIndicator = ball_prefabs::kHitIndicator;
  for (int i = 0; i < static_cast<int>(group.Guns.size()); ++i) {
    // Each ribbon hangs from its own gun, so it turns with the gun when the player trains the
    // broadside and shows where that gun's ball will really go.
    GameObject* gun = group.Guns[static_cast<std::size_t>(i)].get();
    GameObject* ribbon =
        MakeRibbon(world, gun != nullptr ? *gun : group.gameObject(), group, i, kBroadsideRibbon);
    // Hidden until the group is chosen.
    ribbon->SetActive(false);
    path->ShootPaths.emplace_back(ribbon);
  }
  return *path;
}

BallLongRangePath& AddDeckGunAimPath(World& world, GameObject& holder, const Gun& deck_gun,
                                     LayerMask water) {
  auto* path = holder.AddComponent<BallLongRangePath>();
  path->WaterLayer = water;
  path->FlightTime = ball_prefabs::kLongRangeFlightTime;
  path->TimerPlus = path->FlightTime / static_cast<float>(aim_path_parts::kRibbonPoints - 1);
  for (int i = 0; i < static_cast<int>(deck_gun.Guns.size()); ++i) {
    GameObject* ribbon = MakeRibbon(world, holder, deck_gun, i, kDeckGunRibbon);
    path->SpList.push_back({ribbon, ribbon->GetComponent<LineRenderer>()});
  }
  return *path;
}

}  // namespace bs
