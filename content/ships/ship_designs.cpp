/*
 * Holds the constant table of ships that prefab registration builds from, and two ways to read it:
 * the whole table as a span, or one entry by name. Both hand out views into the same static
 * storage, not copies. The hull box places much of what the builder adds: the Etruscan's {5, 4,
 * 18} puts the deck gun at height 4, 4.5 ahead of the centre, and the broadside groups 2.5 to
 * either side at height 2.
 */
#include "content/ships/ship_designs.h"

#include <array>

namespace bs {
namespace {

// Light and quick ships turn well and sink fast; heavy ones carry more guns and more health, and
// are worth more to the ship that hits them.
constexpr std::array<ShipDesign, 6> kShips{{
    {
        .name = "Etruscan",
        .Speed = 6.0f,
        .RotationSpeed = 6.0f,
        .Health = 100,
        .MyDamegaReward = 10,
        .hull = {5.0f, 4.0f, 18.0f},
        .deck_barrels = 1,
        .broadside_barrels = 3,
        .deck_aim = {.MaxRotY = 60.0f, .MaxPosRotX = 10.0f, .MaxNegRotX = 30.0f},
        .broadside_aim = {.MaxRotY = 25.0f, .MaxPosRotX = 5.0f, .MaxNegRotX = 15.0f},
        .MinRange = 40.0f,
        .deck_camera = {0.0f, 21.0f, -26.0f},
        .broadside_camera = {0.0f, 12.0f, 5.5f},
    },
    {
        .name = "greek_scout",
        .Speed = 8.0f,
        .RotationSpeed = 9.0f,
        .Health = 90,
        .MyDamegaReward = 12,
        .hull = {4.0f, 3.5f, 16.0f},
        .deck_barrels = 1,
        .broadside_barrels = 2,
        .deck_aim = {.MaxRotY = 70.0f, .MaxPosRotX = 10.0f, .MaxNegRotX = 30.0f},
        .broadside_aim = {.MaxRotY = 30.0f, .MaxPosRotX = 5.0f, .MaxNegRotX = 15.0f},
        .MinRange = 35.0f,
        .deck_camera = {0.0f, 20.0f, -24.0f},
        .broadside_camera = {0.0f, 11.0f, 2.0f},
    },
    {
        .name = "dying_gull",
        .Speed = 7.0f,
        .RotationSpeed = 7.5f,
        .Health = 140,
        .MyDamegaReward = 14,
        .hull = {6.0f, 4.5f, 22.0f},
        .deck_barrels = 1,
        .broadside_barrels = 4,
        .deck_aim = {.MaxRotY = 60.0f, .MaxPosRotX = 10.0f, .MaxNegRotX = 32.0f},
        .broadside_aim = {.MaxRotY = 25.0f, .MaxPosRotX = 5.0f, .MaxNegRotX = 16.0f},
        .MinRange = 40.0f,
        .deck_camera = {0.0f, 24.0f, -29.0f},
        .broadside_camera = {0.0f, 14.5f, 6.5f},
    },
    {
        .name = "chinese_junk",
        .Speed = 6.5f,
        .RotationSpeed = 8.0f,
        .Health = 180,
        .MyDamegaReward = 16,
        .hull = {7.0f, 5.0f, 24.0f},
        .deck_barrels = 2,
        .broadside_barrels = 4,
        .deck_aim = {.MaxRotY = 55.0f, .MaxPosRotX = 10.0f, .MaxNegRotX = 32.0f},
        .broadside_aim = {.MaxRotY = 22.0f, .MaxPosRotX = 5.0f, .MaxNegRotX = 17.0f},
        .MinRange = 45.0f,
        .deck_camera = {0.0f, 26.0f, -30.0f},
        .broadside_camera = {0.0f, 16.0f, 2.5f},
    },
    {
        .name = "nina",
        .Speed = 7.5f,
        .RotationSpeed = 7.0f,
        .Health = 220,
        .MyDamegaReward = 18,
        .hull = {7.5f, 5.5f, 26.0f},
        .deck_barrels = 2,
        .broadside_barrels = 5,
        .deck_aim = {.MaxRotY = 55.0f, .MaxPosRotX = 10.0f, .MaxNegRotX = 33.0f},
        .broadside_aim = {.MaxRotY = 22.0f, .MaxPosRotX = 5.0f, .MaxNegRotX = 18.0f},
        .MinRange = 45.0f,
        .deck_camera = {0.0f, 27.0f, -32.0f},
        .broadside_camera = {0.0f, 17.0f, 7.5f},
    },
    {
        .name = "empress",
        .Speed = 6.8f,
        .RotationSpeed = 5.5f,
        .Health = 300,
        .MyDamegaReward = 22,
        .hull = {9.0f, 6.5f, 32.0f},
        .deck_barrels = 3,
        .broadside_barrels = 7,
        .deck_aim = {.MaxRotY = 50.0f, .MaxPosRotX = 10.0f, .MaxNegRotX = 35.0f},
        .broadside_aim = {.MaxRotY = 20.0f, .MaxPosRotX = 5.0f, .MaxNegRotX = 18.0f},
        .MinRange = 50.0f,
        .deck_camera = {0.0f, 34.0f, -36.0f},
        .broadside_camera = {0.0f, 23.0f, 9.0f},
    },
}};

}  // namespace

// RegisterShipPrefabs keeps pointers to these elements in its factories, so the table has to
// outlive every prefab build. The array's size is written out: a new ship needs its entry and a
// higher count, and a count above the entries would leave a nameless ship with no health that
// registration would still pick up.
std::span<const ShipDesign> ShipDesigns() {
  return kShips;
}

// Names are compared whole and with case, so "etruscan" finds nothing. AI twins have no entries of
// their own: "AI_nina" gives nullptr until kAiPrefix is taken off.
const ShipDesign* FindShipDesign(std::string_view name) {
  for (const ShipDesign& design : kShips) {
    // The loop variable is a reference, so this address is the table entry's own and stays valid
    // after the return.
    if (design.name == name) return &design;
  }
  return nullptr;
}

}  // namespace bs
