/*
 * Reads and writes the player's name, level and gold in the preferences, and mirrors three of the
 * setters into menu widgets. Start puts the scene's widgets into the World's shared set, where the
 * static setters find them; before that, or once the menu is gone, the setters change the store
 * alone. ClikName passes an edited name through SetIME and then on to the leaderboard.
 */
#include "game/data/player_stats.h"

#include "engine/core/world.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/utf8.h"
#include "game/accounts/leaderboard_client.h"
#include "game/data/pref_keys.h"
#include "game/data/secure_prefs.h"

namespace bs {

namespace {

namespace keys = pref_keys;

}  // namespace

PlayerStats::Widgets& PlayerStats::widgets(World& world) {
  return world.Context<Widgets>();
}

std::string PlayerStats::IME(World& world) {
  return Preferences::Of(world).GetString(keys::kIME.name, keys::kIME.default_value);
}

void PlayerStats::SetIME(World& world, std::string_view name) {
  const std::string upper = utf8::ToUpper(name);
  Preferences::Of(world).SetString(keys::kIME.name, upper);
  // The field gets the capitals that were stored, not the text as typed.
  if (InputField* field = widgets(world).IME_INPUT.get()) field->SetText(upper);
}

std::string PlayerStats::MY_NAME_ID(World& world) {
  return SecurePrefs::GetString(world, keys::kUserNameId);
}

void PlayerStats::SetMY_NAME_ID(World& world, std::string_view id) {
  SecurePrefs::SetString(world, keys::kUserNameId.name, id);
}

std::string PlayerStats::USER_NAME(World& world) {
  return SecurePrefs::GetString(world, keys::kVemraUserName);
}

void PlayerStats::SetUSER_NAME(World& world, std::string_view user_name) {
  SecurePrefs::SetString(world, keys::kVemraUserName.name, user_name);
}

int PlayerStats::NIVO(World& world) {
  return SecurePrefs::GetInt(world, keys::kNIVO);
}

void PlayerStats::SetNIVO(World& world, int level) {
  SecurePrefs::SetInt(world, keys::kNIVO.name, level);
  if (Text* label = widgets(world).NIVO_TXT.get()) label->SetText(std::to_string(level));
}

int PlayerStats::ZLATO(World& world) {
  return SecurePrefs::GetInt(world, keys::kZLATO);
}

void PlayerStats::SetZLATO(World& world, int gold) {
  SecurePrefs::SetInt(world, keys::kZLATO.name, gold);
  if (Text* label = widgets(world).ZLATO_TXT.get()) label->SetText(std::to_string(gold));
}

void PlayerStats::Start() {
  World& w = world();
  Widgets& bound = widgets(w);
  // Binding replaces the widgets of an earlier menu, so later setters update this one.
  bound.IME_INPUT = ImeInput;
  bound.NIVO_TXT = NivoTxt;
  bound.ZLATO_TXT = ZlatoTxt;
  // Only the display is put in capitals: with no name stored, the field shows "VAVAD786" while IME
  // still returns "Vavad786".
  if (InputField* field = bound.IME_INPUT.get()) field->SetText(utf8::ToUpper(IME(w)));
  if (Text* label = bound.NIVO_TXT.get()) label->SetText(std::to_string(NIVO(w)));
  if (Text* label = bound.ZLATO_TXT.get()) label->SetText(std::to_string(ZLATO(w)));
}

void PlayerStats::ClikName(std::string_view name) {
  World& w = world();
  const std::string upper = utf8::ToUpper(name);
  // The capitals are compared with the stored text, so retyping a name in another letter case
  // changes nothing once it is stored in capitals.
  if (upper.empty() || upper == IME(w)) return;
  SetIME(w, upper);
  // The new name is already stored by now; without a record id there is nothing to rename on the
  // backend.
  if (MY_NAME_ID(w).empty()) return;
  if (LeaderboardClient* leaderboard = LeaderboardClient::instance(w)) {
    leaderboard->ChangeUserName(upper);
  } else {
    w.log().Warn(
        "PlayerStats: no leaderboard client in this scene; the leaderboard keeps the "
        "old display name");
  }
}

}  // namespace bs
