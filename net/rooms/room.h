#pragma once
// One room's bookkeeping: its players by actor id, the master client and the networked objects
// that late joiners must receive. It decides nothing about connections or messages.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "net/rooms/sink.h"
#include "net/wire/messages.h"

namespace bs::net::rooms {

class Room {
 public:
  struct Options {
    std::string name;
    std::int32_t max_players = 10;
    bool visible = true;
    bool clean_up_on_leave = true;
  };

  explicit Room(Options options) : options_(std::move(options)) {}

  const std::string& name() const { return options_.name; }
  std::int32_t max_players() const { return options_.max_players; }
  bool visible() const { return options_.visible; }
  bool open() const { return open_; }
  bool clean_up_on_leave() const { return options_.clean_up_on_leave; }
  bool full() const { return player_count() >= static_cast<std::size_t>(options_.max_players); }
  bool empty() const { return players_.empty(); }
  std::size_t player_count() const { return players_.size(); }
  std::int32_t master() const { return master_; }
  void Close() { open_ = false; }

  // Adds a player with a new actor id (never reused in this room); the first becomes master.
  std::int32_t AddPlayer(ConnectionId connection, const std::string& name);

  struct Departure {
    std::vector<std::int32_t> removed_views;  // the leaver's objects that went with it
    std::optional<std::int32_t> new_master;
  };
  Departure RemovePlayer(std::int32_t actor_id);

  bool HasPlayer(std::int32_t actor_id) const { return players_.count(actor_id) > 0; }
  std::optional<ConnectionId> ConnectionOf(std::int32_t actor_id) const;
  void SetMaster(std::int32_t actor_id) { master_ = actor_id; }

  // Scene views always exist; created ones while their object exists.
  bool HasView(std::int32_t view_id) const;
  std::size_t object_count() const { return objects_.size(); }
  // Whether view ids are left for an object of this many views.
  bool CanAddObject(std::uint8_t view_count) const;
  // Hands out view ids and records the object; owner is an actor id or wire::kRoomOwner.
  const wire::ObjectCreated& AddObject(const wire::CreateObject& request, std::int32_t owner,
                                       std::int32_t creator);
  // The object whose first view id this is.
  const wire::ObjectCreated* FindObject(std::int32_t view_id) const;
  void RemoveObject(std::int32_t view_id) { objects_.erase(view_id); }

  std::vector<wire::PlayerInfo> Players() const;
  std::vector<wire::ObjectCreated> Objects() const;
  // Every connection in the room but the one of except_actor (0: none excepted).
  std::vector<ConnectionId> Connections(std::int32_t except_actor) const;

 private:
  struct Player {
    ConnectionId connection;
    std::string name;
  };

  Options options_;
  bool open_ = true;
  std::int32_t next_actor_ = 1;
  std::int32_t master_ = 0;
  std::map<std::int32_t, Player> players_;
  // By first view id; ids only grow, so this is also creation order.
  std::map<std::int32_t, wire::ObjectCreated> objects_;
  std::int32_t next_view_id_ = wire::kFirstCreatedViewId;
};

}  // namespace bs::net::rooms
