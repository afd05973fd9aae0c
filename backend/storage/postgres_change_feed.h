#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

struct pg_conn;

namespace bs::backend {

// The channels on which the servers sharing one PostgreSQL database tell each other what they
// committed. Scores carry the highest change_seq of the batch, sessions the dropped session
// hashes (comma-separated), documents "db\ncollection\nowner".
inline constexpr std::string_view kScoresChannel = "broadside_scores";
inline constexpr std::string_view kSessionsChannel = "broadside_sessions";
inline constexpr std::string_view kDocumentsChannel = "broadside_documents";

// What the feed reports, each from its own thread.
struct ChangeHandlers {
  // Listening (at start and after every reconnection): each change committed from now on will be
  // reported, so what was committed before must be read once.
  std::function<void()> listening;
  // The connection is gone: changes may go unreported until `listening` is called again.
  std::function<void()> lost;
  std::function<void(std::int64_t change_seq)> scores_changed;
  std::function<void(std::string_view session_hash)> session_dropped;
  std::function<void(std::string_view db, std::string_view collection, std::string_view owner)>
      documents_changed;
};

// One connection of its own to PostgreSQL that LISTENs on the channels and hands each notice to
// its handler. A lost connection is opened again with a growing pause (at most 2 s); the loss and
// every failed attempt are logged once each, never thrown.
class PostgresChangeFeed {
 public:
  PostgresChangeFeed(std::string url, ChangeHandlers handlers);
  ~PostgresChangeFeed();
  PostgresChangeFeed(const PostgresChangeFeed&) = delete;
  PostgresChangeFeed& operator=(const PostgresChangeFeed&) = delete;

 private:
  void Run();
  // Listens until the connection fails or the feed stops.
  void Listen(pg_conn* connection);
  void Deliver(std::string_view channel, std::string_view payload);
  void Pause(int milliseconds);

  std::string url_;
  ChangeHandlers handlers_;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace bs::backend
