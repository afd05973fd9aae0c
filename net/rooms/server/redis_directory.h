#pragma once
// The room directory of a service of several broadside-rooms processes, kept in Redis. Each
// server writes its own rooms there (a hash per room: server address, players, largest size,
// open and visible flags) with an expiry that it renews every refresh, and lists them in a sorted
// set per lobby, oldest first, and the lobby in the set of lobbies with rooms; so the rooms of a
// server that died vanish once their expiry runs out. Every refresh it also reads every lobby with
// rooms into a snapshot that random joins look up without waiting for Redis, so that a server's
// first join random in a lobby already finds the rooms elsewhere. Redis calls run on the
// directory's own thread, never on the room thread. Redis gone: the failure is logged once, the
// server works alone with its own rooms, and everything is written again when Redis answers.

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "net/rooms/room_directory.h"
#include "net/rooms/server/server_settings.h"

struct redisContext;

namespace bs::net::rooms {

struct RedisDirectorySettings {
  std::string host = "127.0.0.1";
  std::uint16_t port = 6379;
  // What other servers tell a client to connect to for this server's rooms.
  std::string server_address;
  int expiry_ms = 3000;
  int refresh_ms = 500;
};

class RedisDirectory : public RoomDirectory {
 public:
  explicit RedisDirectory(RedisDirectorySettings settings);
  // Takes this server's rooms out of the directory.
  ~RedisDirectory() override;
  RedisDirectory(const RedisDirectory&) = delete;
  RedisDirectory& operator=(const RedisDirectory&) = delete;

  void Publish(const RoomEntry& room) override;
  void Withdraw(const std::string& app_version, const std::string& name) override;
  std::optional<std::string> ServerWithRoom(const std::string& app_version) override;

 private:
  struct Listed {
    std::string server;
    std::int32_t players = 0;
    std::int32_t max_players = 0;
    bool open = false;
    bool visible = false;
  };
  struct Own {
    RoomEntry room;
    std::int64_t listed_at_ms = 0;
  };

  void Run();
  // One refresh: writes this server's rooms, reads the lobbies. False when Redis failed.
  bool Refresh(redisContext* redis);
  std::string Member(const std::string& name) const;

  RedisDirectorySettings settings_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool stopping_ = false;
  bool dirty_ = false;
  std::map<std::pair<std::string, std::string>, Own> own_;  // by lobby and name
  std::vector<std::pair<std::string, std::string>> withdrawn_;
  std::map<std::string, std::vector<Listed>> elsewhere_;  // by lobby, oldest first
  std::thread thread_;
};

// The directory the settings name (--redis), or none: the server works alone.
std::unique_ptr<RoomDirectory> OpenRoomDirectory(const ServerSettings& settings, std::uint16_t port,
                                                 bool tls);

}  // namespace bs::net::rooms
