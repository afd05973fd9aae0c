#pragma once

#include <string_view>

#include "game/data/pref_keys.h"

namespace bs::account_keys {

// The account's own password (scrambled string), made on the device with its user name. Empty
// for an account made before passwords were per account: such an account is replaced by a new
// one at the next sign-in.
inline constexpr pref_keys::ScrambledKey<std::string_view> kVemraPassword{{"VemraPassword", ""}};

}  // namespace bs::account_keys
