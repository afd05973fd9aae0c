/*
 * Answers questions about the fixed ship table and keeps ownership and the current ship in
 * SecurePrefs. IsOwned and SetOwned first find the ship through IndexOf, so a name outside the
 * table is never owned and never written.
 */
#include "game/data/ship_catalogue.h"

#include <algorithm>
#include <cctype>

#include "game/data/secure_prefs.h"

namespace bs {

std::optional<std::size_t> ShipCatalogue::IndexOf(std::string_view name) {
  for (std::size_t i = 0; i < kShips.size(); ++i) {
    if (kShips[i].name == name) return i;
  }
  return std::nullopt;
}

std::string ShipCatalogue::ShownName(std::string_view name) {
  std::string shown(name);
  std::replace(shown.begin(), shown.end(), '_', ' ');
  // The lambda takes unsigned char because toupper is undefined for negative values other than
  // EOF, which a plain char can hold.
  std::transform(shown.begin(), shown.end(), shown.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return shown;
}

bool ShipCatalogue::IsOwned(World& world, std::string_view name) {
  const std::optional<std::size_t> index = IndexOf(name);
  if (!index) return false;
  const CatalogueShip& ship = kShips[*index];
  if (!ship.flag) return true;
  // A flag copied from another device reads as "0", which does not match, so that ship counts as
  // not owned.
  return SecurePrefs::GetString(world, *ship.flag) == pref_keys::kOtkljucan;
}

void ShipCatalogue::SetOwned(World& world, std::string_view name) {
  const std::optional<std::size_t> index = IndexOf(name);
  if (!index || !kShips[*index].flag) return;
  SecurePrefs::SetString(world, kShips[*index].flag->name, pref_keys::kOtkljucan);
}

std::string ShipCatalogue::TrenutniBrod(World& world) {
  return SecurePrefs::GetString(world, pref_keys::kTrenutniBrod);
}

// Stores the name as given, without looking it up in the table or asking IsOwned; callers must do
// that first.
void ShipCatalogue::SetTrenutniBrod(World& world, std::string_view name) {
  SecurePrefs::SetString(world, pref_keys::kTrenutniBrod.name, name);
}

}  // namespace bs
