#pragma once

#include <string>
#include <string_view>

namespace bs {

class Rng;
class World;

// The name the local captain sails under in a battle: the player's stored name, except that the
// default name "Vavad786" (in any letter case) or an empty name becomes "GUEST_" and a random
// number from 100000 to 999999. Held for the battle only, never stored.
std::string BattleCaptainName(std::string_view stored_name, Rng& rng);
// The same for the World's stored player name and random numbers.
std::string BattleCaptainName(World& world);

}  // namespace bs
