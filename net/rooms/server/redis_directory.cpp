/*
 * Shares this server's rooms through Redis and keeps a snapshot of the other servers' rooms.
 * Publish and Withdraw only record a change and wake the directory's thread. Its loop, Run, calls
 * Refresh, which writes the withdrawals and own rooms, then reads the lobbies and replaces the
 * snapshot that ServerWithRoom searches. One mutex guards the state both sides use and is not held
 * during Redis calls. Destroying the directory withdraws its own rooms and waits for one last
 * refresh.
 */
#include "net/rooms/server/redis_directory.h"

#include <hiredis/hiredis.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace bs::net::rooms {
namespace {

// Rooms read per lobby and refresh: random joins take the oldest, so the first ones serve.
constexpr int kRoomsRead = 200;

struct RedisDeleter {
  void operator()(redisContext* redis) const { redisFree(redis); }
};
struct ReplyDeleter {
  void operator()(redisReply* reply) const { freeReplyObject(reply); }
};
using Reply = std::unique_ptr<redisReply, ReplyDeleter>;

// The lobbies that have rooms listed; a lobby found empty is taken out by whoever reads it so,
// and put back by the next refresh of a server with a room there.
constexpr const char* kLobbiesKey = "broadside:lobbies";

std::string LobbyKey(const std::string& app_version) {
  return "broadside:lobby:" + app_version;
}
std::string RoomKey(const std::string& app_version, const std::string& member) {
  return "broadside:room:" + app_version + ":" + member;
}

// Wall-clock time rather than a steady clock, because the times of different servers are compared
// as scores in one sorted set.
std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Reads one pipelined answer; null when Redis failed or answered an error.
Reply Next(redisContext* redis) {
  void* answer = nullptr;
  if (redisGetReply(redis, &answer) != REDIS_OK) return nullptr;
  Reply reply(static_cast<redisReply*>(answer));
  if (reply && reply->type == REDIS_REPLY_ERROR) return nullptr;
  return reply;
}

}  // namespace

// The thread uses the mutex, the condition and the maps at once, so thread_ must stay the last
// member, built after all of them.
RedisDirectory::RedisDirectory(RedisDirectorySettings settings)
    : settings_(std::move(settings)), thread_([this] { Run(); }) {}

RedisDirectory::~RedisDirectory() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    // Every own room becomes a withdrawal, which the thread's final refresh sends before join
    // returns.
    for (const auto& [key, own] : own_) withdrawn_.push_back(key);
    own_.clear();
  }
  changed_.notify_all();
  thread_.join();
}

// The address in front keeps rooms of the same name on two servers apart within one lobby.
std::string RedisDirectory::Member(const std::string& name) const {
  return settings_.server_address + "|" + name;
}

void RedisDirectory::Publish(const RoomEntry& room) {
  std::lock_guard lock(mutex_);
  Own& own = own_[{room.app_version, room.name}];
  // Only the room is replaced. The entry's listing time stays, so a room that changes keeps its
  // age in the lobby.
  own.room = room;
  dirty_ = true;
  changed_.notify_one();
}

void RedisDirectory::Withdraw(const std::string& app_version, const std::string& name) {
  std::lock_guard lock(mutex_);
  own_.erase({app_version, name});
  withdrawn_.push_back({app_version, name});
  dirty_ = true;
  changed_.notify_one();
}

std::optional<std::string> RedisDirectory::ServerWithRoom(const std::string& app_version) {
  std::lock_guard lock(mutex_);
  auto lobby = elsewhere_.find(app_version);
  if (lobby == elsewhere_.end()) return std::nullopt;
  // The rooms are in listing order, so the first one that fits is the oldest. With 3 of 4 players
  // it is given out once, then counts 4 and is passed over.
  for (Listed& room : lobby->second) {
    if (!room.open || !room.visible || room.players >= room.max_players) continue;
    // Counted at once, so that the players sent before the next refresh do not overfill it.
    ++room.players;
    return room.server;
  }
  return std::nullopt;
}

void RedisDirectory::Run() {
  std::unique_ptr<redisContext, RedisDeleter> redis;
  bool failing = false;
  std::unique_lock lock(mutex_);
  for (;;) {
    // Read before the refresh, so that the loop ends only after a refresh that began with
    // stopping_ set and therefore saw the destructor's withdrawals.
    bool stopping = stopping_;
    lock.unlock();
    if (!redis) {
      // One second to connect, and the same limit afterwards for each wait on the socket.
      timeval timeout{1, 0};
      redis.reset(redisConnectWithTimeout(settings_.host.c_str(), settings_.port, timeout));
      if (redis && redis->err == 0) redisSetTimeout(redis.get(), timeout);
    }
    bool done = redis && redis->err == 0 && Refresh(redis.get());
    if (!done) {
      if (!failing) {
        std::fprintf(stderr, "rooms: the directory at %s:%u does not answer (%s); serving alone\n",
                     settings_.host.c_str(), static_cast<unsigned>(settings_.port),
                     redis && redis->errstr[0] != '\0' ? redis->errstr : "no connection");
      }
      failing = true;
      // A failed refresh may leave pipelined answers unread, so the next round starts on a new
      // connection instead of taking them for its own.
      redis.reset();
    } else if (failing) {
      std::fprintf(stderr, "rooms: the directory at %s:%u answers again\n", settings_.host.c_str(),
                   static_cast<unsigned>(settings_.port));
      failing = false;
    }
    lock.lock();
    // Without Redis the snapshot would go stale and send players to rooms that may have filled or
    // closed.
    if (!done) elsewhere_.clear();
    if (stopping) return;
    // A change made during the refresh has already set dirty_, so the wait returns at once even
    // though its notification found nobody waiting.
    changed_.wait_for(lock, std::chrono::milliseconds(settings_.refresh_ms),
                      [&] { return stopping_ || dirty_; });
    dirty_ = false;
  }
}

// Call it without holding mutex_, which it takes itself. It does so once to copy the work out and
// once to store the snapshot.
bool RedisDirectory::Refresh(redisContext* redis) {
  std::vector<Own> own;
  std::vector<std::pair<std::string, std::string>> withdrawn;
  {
    std::lock_guard lock(mutex_);
    std::int64_t now = NowMs();
    for (auto& [key, entry] : own_) {
      // Zero means not listed yet. The time is set on the stored entry, not just on the copy, so
      // later refreshes send the same one.
      if (entry.listed_at_ms == 0) entry.listed_at_ms = now;
      own.push_back(entry);
    }
    withdrawn.swap(withdrawn_);
  }
  // Counts the answers owed and must match the commands appended below: one withdrawal and three
  // rooms make 2 + 3 * 4 = 14. A wrong count would shift every later answer.
  int expected = 0;
  // Withdrawals go before the own rooms, so that a room closed and made again under the same name
  // between two refreshes ends up listed.
  for (const auto& [lobby, name] : withdrawn) {
    std::string member = Member(name);
    std::string key = RoomKey(lobby, member);
    std::string lobby_key = LobbyKey(lobby);
    redisAppendCommand(redis, "DEL %b", key.data(), key.size());
    redisAppendCommand(redis, "ZREM %b %b", lobby_key.data(), lobby_key.size(), member.data(),
                       member.size());
    expected += 2;
  }
  for (const Own& entry : own) {
    const RoomEntry& room = entry.room;
    std::string member = Member(room.name);
    std::string key = RoomKey(room.app_version, member);
    std::string lobby_key = LobbyKey(room.app_version);
    std::string players = std::to_string(room.players);
    std::string max_players = std::to_string(room.max_players);
    std::string listed = std::to_string(entry.listed_at_ms);
    redisAppendCommand(redis, "HSET %b server %b players %b max %b open %d visible %d", key.data(),
                       key.size(), settings_.server_address.data(), settings_.server_address.size(),
                       players.data(), players.size(), max_players.data(), max_players.size(),
                       room.open ? 1 : 0, room.visible ? 1 : 0);
    // With the default 3000 ms expiry and 500 ms between refreshes, a room outlasts several missed
    // renewals before it vanishes.
    redisAppendCommand(redis, "PEXPIRE %b %d", key.data(), key.size(), settings_.expiry_ms);
    // NX leaves an existing score alone, so a renewal does not move the room within its lobby.
    redisAppendCommand(redis, "ZADD %b NX %b %b", lobby_key.data(), lobby_key.size(), listed.data(),
                       listed.size(), member.data(), member.size());
    redisAppendCommand(redis, "SADD %s %b", kLobbiesKey, room.app_version.data(),
                       room.app_version.size());
    expected += 4;
  }
  for (int i = 0; i < expected; ++i) {
    if (!Next(redis)) return false;
  }
  Reply lobbies(static_cast<redisReply*>(redisCommand(redis, "SMEMBERS %s", kLobbiesKey)));
  if (!lobbies || lobbies->type != REDIS_REPLY_ARRAY) return false;
  std::map<std::string, std::vector<Listed>> elsewhere;
  for (std::size_t l = 0; l < lobbies->elements; ++l) {
    std::string lobby(lobbies->element[l]->str, lobbies->element[l]->len);
    std::string lobby_key = LobbyKey(lobby);
    // ZRANGE includes its end index, so 0 to 199 reads 200 rooms.
    Reply members(static_cast<redisReply*>(
        redisCommand(redis, "ZRANGE %b 0 %d", lobby_key.data(), lobby_key.size(), kRoomsRead - 1)));
    if (!members || members->type != REDIS_REPLY_ARRAY) return false;
    if (members->elements == 0) {
      Reply removed(static_cast<redisReply*>(
          redisCommand(redis, "SREM %s %b", kLobbiesKey, lobby.data(), lobby.size())));
      if (!removed) return false;
      continue;
    }
    for (std::size_t i = 0; i < members->elements; ++i) {
      std::string key =
          RoomKey(lobby, std::string(members->element[i]->str, members->element[i]->len));
      redisAppendCommand(redis, "HMGET %b server players max open visible", key.data(), key.size());
    }
    std::vector<Listed>& rooms = elsewhere[lobby];
    std::vector<std::string> gone;
    for (std::size_t i = 0; i < members->elements; ++i) {
      Reply fields = Next(redis);
      if (!fields || fields->type != REDIS_REPLY_ARRAY || fields->elements != 5) return false;
      std::string member(members->element[i]->str, members->element[i]->len);
      // HMGET on an expired key still answers with five elements, all nil, so a missing server
      // field marks a room that is gone.
      if (fields->element[0]->type != REDIS_REPLY_STRING) {
        // Its server stopped renewing it: the room is gone. Whoever sees it first tidies up.
        gone.push_back(std::move(member));
        continue;
      }
      Listed room;
      room.server = fields->element[0]->str;
      if (room.server == settings_.server_address) continue;
      auto number = [&](std::size_t at) {
        const redisReply* field = fields->element[at];
        return field->type == REDIS_REPLY_STRING ? std::atoi(field->str) : 0;
      };
      room.players = number(1);
      room.max_players = number(2);
      room.open = number(3) != 0;
      room.visible = number(4) != 0;
      rooms.push_back(std::move(room));
    }
    // Removed only after the loop has read every HMGET answer: redisCommand returns the next
    // answer on the connection, which until then would be one of those.
    for (const std::string& member : gone) {
      Reply removed(static_cast<redisReply*>(redisCommand(
          redis, "ZREM %b %b", lobby_key.data(), lobby_key.size(), member.data(), member.size())));
      if (!removed) return false;
    }
  }
  // Swapped in whole under the lock, so a lookup sees either the old snapshot or the new one. The
  // players ServerWithRoom added to the old one give way to the counts read from Redis.
  std::lock_guard lock(mutex_);
  elsewhere_ = std::move(elsewhere);
  return true;
}

std::unique_ptr<RoomDirectory> OpenRoomDirectory(const ServerSettings& settings, std::uint16_t port,
                                                 bool tls) {
  if (settings.redis.empty()) return nullptr;
  RedisDirectorySettings directory;
  std::size_t colon = settings.redis.rfind(':');
  directory.host = settings.redis.substr(0, colon);
  directory.port = static_cast<std::uint16_t>(std::atoi(settings.redis.c_str() + colon + 1));
  // This address also names the server's entries and tells Refresh which rooms to skip as its own,
  // so each server needs a different one.
  directory.server_address = settings.public_address;
  if (directory.server_address.empty()) {
    std::string host =
        settings.host.find(':') != std::string::npos ? "[" + settings.host + "]" : settings.host;
    directory.server_address =
        std::string(tls ? "wss://" : "ws://") + host + ":" + std::to_string(port) + "/";
  }
  std::fprintf(stderr, "rooms: listing rooms in the directory at %s as %s\n",
               settings.redis.c_str(), directory.server_address.c_str());
  return std::make_unique<RedisDirectory>(std::move(directory));
}

}  // namespace bs::net::rooms
