#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bs {

class GameObject;
class ShipGameStats;

// The free-for-all board: the statistics of every listed ship (sunk ones too), most points
// first; ships with equal points keep their order in the list.
std::vector<ShipGameStats*> RankShipsByPoints(const std::vector<GameObject*>& ships);

// How the local captain's own rows stand out on the board.
std::string OwnRowText(std::string_view text);

}  // namespace bs
