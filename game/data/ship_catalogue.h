#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "game/data/pref_keys.h"

namespace bs {

class World;

// One of the six player ships. The identity name is the ownership key, the value of
// "TrenutniBrod" and the resource name of the battle ship the player sails.
struct CatalogueShip {
  std::string_view name;
  int price;  // in gold; what the saved game counts an owned ship as worth
  // The scrambled ownership flag; none for the first ship, owned from the start.
  std::optional<pref_keys::ScrambledKey<std::string_view>> flag;
};

// The ship catalogue, its ownership flags and the current ship.
class ShipCatalogue {
 public:
  static constexpr std::size_t kShipCount = 6;
  static constexpr std::array<CatalogueShip, kShipCount> kShips{{
      {"Etruscan", 0, std::nullopt},
      {"greek_scout", 3000, pref_keys::kGreekScout},
      {"dying_gull", 8000, pref_keys::kDyingGull},
      {"chinese_junk", 15000, pref_keys::kChineseJunk},
      {"nina", 25000, pref_keys::kNina},
      {"empress", 35000, pref_keys::kEmpress},
  }};

  ShipCatalogue() = delete;

  // The catalogue index of an identity name; nothing for a name outside it.
  static std::optional<std::size_t> IndexOf(std::string_view name);
  // The identity name in capitals with every "_" as a space: "GREEK SCOUT".
  static std::string ShownName(std::string_view name);

  // Whether the ship's flag reads "Otkljucan" (the first ship always is owned).
  static bool IsOwned(World& world, std::string_view name);
  // Writes "Otkljucan"; nothing ever writes a flag back.
  static void SetOwned(World& world, std::string_view name);

  static bool IsGreekScoutlUnlocked(World& world) { return IsOwned(world, "greek_scout"); }
  static bool IsDyingGullUnlocked(World& world) { return IsOwned(world, "dying_gull"); }
  static bool IsChineseJunkUnlocked(World& world) { return IsOwned(world, "chinese_junk"); }
  static bool IsNinaUnlocked(World& world) { return IsOwned(world, "nina"); }
  static bool IsEmpressUnlocked(World& world) { return IsOwned(world, "empress"); }

  // The ship the battles spawn (scrambled "TrenutniBrod", "Etruscan" when absent).
  static std::string TrenutniBrod(World& world);
  static void SetTrenutniBrod(World& world, std::string_view name);
};

}  // namespace bs
