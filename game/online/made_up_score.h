#pragma once

namespace bs {

class Rng;

// The scores a new room's AI ships start with, so that a player who enters it finds a match
// that seems to have run for a while: the fewer whole minutes left, the more each ship has
// fought.
struct MadeUpScore {
  int kills = 0;
  int deaths = 0;
  int points = 0;
};

// e: (10 - the whole minutes left) / 2, to the nearest integer, a half to the even neighbour.
int MadeUpEvenness(int seconds_left);

// The i-th AI ship (from 0): kills from e to e + i - 1 (e for the first), deaths from e to
// e + i, and 50 points a kill plus 0 to 45 in steps of 5.
MadeUpScore MadeUpAiScore(int i, int e, Rng& rng);

}  // namespace bs
