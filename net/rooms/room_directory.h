#pragma once
// Where the rooms of every server of one service are listed, so that a player on any server
// finds the others' rooms. The core tells it of its own rooms as they change and asks it, when
// it has no room with space itself, for a server that has one.

#include <cstdint>
#include <optional>
#include <string>

namespace bs::net::rooms {

struct RoomEntry {
  std::string app_version;
  std::string name;
  std::int32_t players = 0;
  std::int32_t max_players = 0;
  bool open = true;
  bool visible = true;
};

class RoomDirectory {
 public:
  virtual ~RoomDirectory() = default;
  // One of this server's rooms as it is now (made, joined, left or closed).
  virtual void Publish(const RoomEntry& room) = 0;
  // This server's room is gone.
  virtual void Withdraw(const std::string& app_version, const std::string& name) = 0;
  // The address of another server with an open, visible room with space in this lobby (the
  // oldest such room), if the directory knows one.
  virtual std::optional<std::string> ServerWithRoom(const std::string& app_version) = 0;
};

}  // namespace bs::net::rooms
