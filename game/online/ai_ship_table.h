#pragma once

#include <string_view>

namespace bs {

class GameObject;
class Rng;

// The AI ships of the free-for-all: which ship a draw of 1 to 100 brings and from which upgrade
// levels its values are drawn (lower bound included, upper bound excluded). Rarer draws bring
// the bigger ships and the higher levels.
struct AiShipType {
  int from = 1;  // the draws 'from' to 'to' bring this row
  int to = 100;
  std::string_view resource;
  int level_from = 0;
  int level_to = 1;
};

// The row of a draw r in 1..100; a draw outside it takes the nearest end of the table.
const AiShipType& AiShipTypeFor(int r);

// The ship's values from upgrade levels L of [level_from, level_to), each value with its own
// draw of L: speed (L + 20) km/h, turn rate 5 + L/2 degrees a second, health 100 + 20 L, and
// for its AI captain's deck gun damage 20 + L and range 150 + 10 L.
void setUpAiShipStats(GameObject& ship, int level_from, int level_to, Rng& rng);

}  // namespace bs
