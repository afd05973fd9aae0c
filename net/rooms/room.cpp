/*
 * Keeps one room's players and objects in two ordered maps and sends nothing itself: RoomCore
 * calls in, then broadcasts what the results report. Actor ids count up from 1, which leaves 0
 * free to mean no player and makes the lowest id the longest-staying one.
 */
#include "net/rooms/room.h"

#include <limits>

namespace bs::net::rooms {

std::int32_t Room::AddPlayer(ConnectionId connection, const std::string& name) {
  std::int32_t actor = next_actor_++;
  players_.emplace(actor, Player{connection, name});
  if (master_ == 0) master_ = actor;
  return actor;
}

// An unknown actor gives an empty Departure. Without clean_up_on_leave the leaver's objects stay
// under an owner who is gone, and new_master is set only if the leaver was master and somebody
// remains.
Room::Departure Room::RemovePlayer(std::int32_t actor_id) {
  Departure departure;
  if (players_.erase(actor_id) == 0) return departure;
  if (options_.clean_up_on_leave) {
    for (auto it = objects_.begin(); it != objects_.end();) {
      if (it->second.owner == actor_id) {
        departure.removed_views.push_back(it->first);
        it = objects_.erase(it);
      } else {
        ++it;
      }
    }
  }
  if (master_ == actor_id) {
    // The longest-staying player takes over: the lowest actor id.
    master_ = players_.empty() ? 0 : players_.begin()->first;
    if (master_ != 0) departure.new_master = master_;
  }
  return departure;
}

std::optional<ConnectionId> Room::ConnectionOf(std::int32_t actor_id) const {
  auto it = players_.find(actor_id);
  if (it == players_.end()) return std::nullopt;
  return it->second.connection;
}

// Past the scene range, the object before upper_bound is the one candidate that can cover the
// view. An object at 1000 with 3 views covers 1000 to 1002, so 1002 is found and 1003 is not.
bool Room::HasView(std::int32_t view_id) const {
  if (view_id > 0 && view_id < wire::kFirstCreatedViewId) return true;
  auto it = objects_.upper_bound(view_id);
  if (it == objects_.begin()) return false;
  --it;
  return view_id < it->first + it->second.view_count;
}

bool Room::CanAddObject(std::uint8_t view_count) const {
  // Subtracting from the maximum keeps the test itself from overflowing. AddObject does not repeat
  // it, so callers must ask first.
  return next_view_id_ <= std::numeric_limits<std::int32_t>::max() - view_count;
}

const wire::ObjectCreated& Room::AddObject(const wire::CreateObject& request, std::int32_t owner,
                                           std::int32_t creator) {
  wire::ObjectCreated object;
  object.view_id = next_view_id_;
  object.view_count = request.view_count;
  object.resource = request.resource;
  object.position = request.position;
  object.rotation = request.rotation;
  object.group = request.group;
  object.owner = owner;
  object.creator = creator;
  object.request_id = request.request_id;
  next_view_id_ += request.view_count;
  // The reference points into the map and holds until this object is erased; adding others does
  // not move it.
  return objects_.emplace(object.view_id, std::move(object)).first->second;
}

const wire::ObjectCreated* Room::FindObject(std::int32_t view_id) const {
  auto it = objects_.find(view_id);
  return it == objects_.end() ? nullptr : &it->second;
}

std::vector<wire::PlayerInfo> Room::Players() const {
  std::vector<wire::PlayerInfo> list;
  list.reserve(players_.size());
  for (const auto& [actor, player] : players_) list.push_back({actor, player.name});
  return list;
}

std::vector<wire::ObjectCreated> Room::Objects() const {
  std::vector<wire::ObjectCreated> list;
  list.reserve(objects_.size());
  for (const auto& [view, object] : objects_) list.push_back(object);
  return list;
}

std::vector<ConnectionId> Room::Connections(std::int32_t except_actor) const {
  std::vector<ConnectionId> list;
  list.reserve(players_.size());
  for (const auto& [actor, player] : players_) {
    if (actor != except_actor) list.push_back(player.connection);
  }
  return list;
}

}  // namespace bs::net::rooms
