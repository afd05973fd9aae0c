#pragma once
// The room service's counters in the Prometheus text format, for GET /metrics.

#include <string>

#include "net/rooms/room_stats.h"

namespace bs::net::rooms {

std::string MetricsText(const RoomStats& stats);

}  // namespace bs::net::rooms
