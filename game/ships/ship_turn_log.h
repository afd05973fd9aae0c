#pragma once
// A diagnostic for keeping peers in step (BROADSIDE_LOG_TURNS=1): each time a ship takes a
// heading it was sent, this peer logs where the ship was at the moment of the turn, by the
// ship's view id and the order's send time. Every peer turns the ship at the same network time,
// so the lines of two peers with equal throttles name the same place when they agree.

#include <string>

#include "engine/math/vec3.h"

namespace bs {

class World;

struct ShipTurnLog {
  bool on = false;

  static ShipTurnLog& Of(World& world);
};

// "ship turn: view V sent T at X Y Z", T in network seconds with millisecond digits, the place in
// metres with centimetre digits.
std::string ShipTurnLine(int view_id, double sent_at, Vec3 place);

}  // namespace bs
