/*
 * Turns a random draw into a ship type by a table lookup, then gives the finished ship values from
 * that type's level range. The caller supplies the random generator, and values whose component
 * the ship lacks are left out.
 */
#include "game/online/ai_ship_table.h"

#include "engine/core/world.h"

#include <array>

#include "engine/core/game_object.h"
#include "engine/random/rng.h"
#include "game/ai/ai.h"
#include "game/ships/ship_controller.h"
#include "game/weapons/gun.h"

namespace bs {
namespace {

constexpr std::array<AiShipType, 10> kTable{{
    {98, 100, "AI_nina", 13, 15},
    {93, 97, "AI_empress", 10, 14},
    {87, 92, "AI_greek_scout", 8, 13},
    {80, 86, "AI_chinese_junk", 7, 12},
    {72, 79, "AI_empress", 6, 11},
    {63, 71, "AI_nina", 5, 10},
    {52, 62, "AI_chinese_junk", 3, 8},
    {38, 51, "AI_dying_gull", 2, 6},
    {21, 37, "AI_greek_scout", 1, 4},
    {1, 20, "AI_Etruscan", 0, 2},
}};

constexpr float kKmhPerMs = 3.6f;

}  // namespace

// The rows run from the highest lower bound to the lowest, so the first row whose 'from' is not
// above r is the right one: 75 fails at 80 and stops at 72, the second "AI_empress". A draw below
// 1 falls through to the last row.
const AiShipType& AiShipTypeFor(int r) {
  for (const AiShipType& row : kTable) {
    if (r >= row.from) return row;
  }
  return kTable.back();
}

void setUpAiShipStats(GameObject& ship, int level_from, int level_to, Rng& rng) {
  const auto level = [&] { return static_cast<float>(rng.Range(level_from, level_to)); };
  if (auto* controller = ship.GetComponent<ShipController>()) {
    // Level 10 gives 30 km/h, stored as about 8.33 m/s.
    controller->SetSpeed((level() + 20.0f) / kKmhPerMs);
    controller->SetRotationSpeed(5.0f + 0.5f * level());
    controller->SetHealth(100 + 20 * static_cast<int>(level()));
  }
  AI* captain = ship.GetComponent<AI>();
  Gun* deck_gun = captain != nullptr ? captain->LongRangeGun.get() : nullptr;
  if (deck_gun == nullptr) return;
  deck_gun->SetDamage(20 + static_cast<int>(level()));
  deck_gun->SetMaxRange(150.0f + 10.0f * level());
}

}  // namespace bs
