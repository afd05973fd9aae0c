/*
 * Lists the candidate numbers from 0 up, strikes out those the slots hold, and picks one of the
 * rest by random index.
 */
#include "game/accounts/bonus_draw.h"

#include <algorithm>
#include <vector>

#include "engine/random/rng.h"

namespace bs {

int DrawBonusNumber(int bonus, int bonus_yearly, int bonus_monthly, Rng& rng) {
  std::vector<int> numbers;
  for (int number = 0; number < kBonusCount; ++number) numbers.push_back(number);
  for (int taken : {bonus, bonus_yearly, bonus_monthly}) {
    // Slots 3, 3 and 0 remove only the 3.
    if (taken > 0) std::erase(numbers, taken);
  }
  return numbers[static_cast<std::size_t>(rng.Range(0, static_cast<int>(numbers.size())))];
}

}  // namespace bs
