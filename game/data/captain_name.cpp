/*
 * Chooses between the stored name and a numbered guest name. A random number is drawn only for a
 * guest, so later draws from the same Rng depend on which name is stored.
 */
#include "game/data/captain_name.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/prefs/preferences.h"
#include "game/data/pref_keys.h"

namespace bs {

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  const auto lower = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  // The four-iterator form also compares lengths, so a longer name that merely starts with the
  // default does not match.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

std::string BattleCaptainName(std::string_view stored_name, Rng& rng) {
  if (stored_name.empty() || EqualsIgnoringCase(stored_name, pref_keys::kIME.default_value)) {
    // The upper bound is exclusive, which keeps the number at six digits.
    return "GUEST_" + std::to_string(rng.Range(100000, 1000000));
  }
  return std::string(stored_name);
}

std::string BattleCaptainName(World& world) {
  const std::string stored =
      Preferences::Of(world).GetString(pref_keys::kIME.name, pref_keys::kIME.default_value);
  return BattleCaptainName(stored, world.rng());
}

}  // namespace bs
