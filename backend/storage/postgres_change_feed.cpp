/*
 * Runs a background thread that keeps one PostgreSQL connection listening on three channels and
 * turns the notifications into handler calls. Run connects, with growing pauses after failures,
 * then stays in Listen until the connection breaks or the feed stops; Listen passes notifications
 * to Deliver, which takes the payload apart. The handlers run on this thread. PostgreSQL keeps no
 * notifications for a listener that is away, so the listening and lost handlers mark the times
 * when changes may go unseen.
 */
#include "backend/storage/postgres_change_feed.h"

#include <libpq-fe.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <memory>

namespace bs::backend {
namespace {

// How often the listening thread looks up from its socket to see whether it should stop.
constexpr int kWakeMs = 100;
constexpr int kFirstRetryMs = 100;
constexpr int kLastRetryMs = 2000;
constexpr const char* kApplicationName = "broadside-backend changes";

struct ConnectionDeleter {
  void operator()(PGconn* connection) const { PQfinish(connection); }
};

bool Exec(PGconn* connection, const std::string& sql) {
  PGresult* result = PQexec(connection, sql.c_str());
  bool done = PQresultStatus(result) == PGRES_COMMAND_OK;
  PQclear(result);
  return done;
}

std::string OneLine(const char* message) {
  std::string line = message != nullptr ? message : "";
  std::replace(line.begin(), line.end(), '\n', ' ');
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

}  // namespace

// The thread starts inside the constructor, so handlers may be called before it returns, and
// thread_ must be declared after the members that Run uses.
PostgresChangeFeed::PostgresChangeFeed(std::string url, ChangeHandlers handlers)
    : url_(std::move(url)), handlers_(std::move(handlers)), thread_([this] { Run(); }) {}

// Waits for a handler still running, so whatever the handlers use must outlive the feed, and a
// handler must not destroy the feed itself.
PostgresChangeFeed::~PostgresChangeFeed() {
  stopping_ = true;
  thread_.join();
}

void PostgresChangeFeed::Pause(int milliseconds) {
  for (int waited = 0; waited < milliseconds && !stopping_; waited += kWakeMs) {
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(kWakeMs, milliseconds)));
  }
}

void PostgresChangeFeed::Run() {
  int retry_ms = kFirstRetryMs;
  bool failing = false;
  while (!stopping_) {
    // Named with the process id, so that an operator looking at the database's sessions sees
    // what it is and whose.
    const std::string name = std::string(kApplicationName) + " " + std::to_string(getpid());
    const char* keys[] = {"dbname", "application_name", nullptr};
    const char* values[] = {url_.c_str(), name.c_str(), nullptr};
    std::unique_ptr<PGconn, ConnectionDeleter> connection(PQconnectdbParams(keys, values, 1));
    bool listening = connection && PQstatus(connection.get()) == CONNECTION_OK;
    for (std::string_view channel : {kScoresChannel, kSessionsChannel, kDocumentsChannel}) {
      listening = listening && Exec(connection.get(), "LISTEN " + std::string(channel));
    }
    if (!listening) {
      if (!failing) {
        std::fprintf(stderr, "backend: cannot listen for other servers' changes: %s\n",
                     OneLine(connection ? PQerrorMessage(connection.get()) : "").c_str());
        failing = true;
      }
      Pause(retry_ms);
      // The pauses run 100, 200, 400, 800, 1600 and then 2000 ms for further tries.
      retry_ms = std::min(kLastRetryMs, retry_ms * 2);
      continue;
    }
    if (failing) std::fprintf(stderr, "backend: listening for other servers' changes again\n");
    failing = false;
    retry_ms = kFirstRetryMs;
    // LISTEN is already in force on the three channels here, so changes committed while this
    // handler rereads data are still delivered afterwards.
    handlers_.listening();
    Listen(connection.get());
    if (stopping_) return;
    std::fprintf(stderr, "backend: lost the connection that listens for changes: %s\n",
                 OneLine(PQerrorMessage(connection.get())).c_str());
    failing = true;
    handlers_.lost();
  }
}

void PostgresChangeFeed::Listen(PGconn* connection) {
  while (!stopping_) {
    pollfd watched{PQsocket(connection), POLLIN, 0};
    int ready = poll(&watched, 1, kWakeMs);
    if (ready < 0 && errno != EINTR) return;
    if (ready > 0) {
      if (PQconsumeInput(connection) == 0) return;
      // PQnotifies hands out only what PQconsumeInput has read, and poll does not wake for that
      // again, so the queue is emptied now. Handlers may get views into notice, which is freed
      // right after Deliver: they must copy what they keep.
      while (PGnotify* notice = PQnotifies(connection)) {
        Deliver(notice->relname, notice->extra);
        PQfreemem(notice);
      }
    }
    if (PQstatus(connection) != CONNECTION_OK) return;
  }
}

void PostgresChangeFeed::Deliver(std::string_view channel, std::string_view payload) {
  if (channel == kScoresChannel) {
    std::int64_t change_seq = 0;
    // Eighteen nines still fit in 64 bits, so the sum below cannot overflow.
    if (payload.empty() || payload.size() > 18) return;
    for (char digit : payload) {
      if (digit < '0' || digit > '9') return;
      change_seq = change_seq * 10 + (digit - '0');
    }
    handlers_.scores_changed(change_seq);
  } else if (channel == kSessionsChannel) {
    // "a,b," gives two calls; the comma at the end adds no empty third one.
    while (!payload.empty()) {
      std::size_t comma = payload.find(',');
      handlers_.session_dropped(payload.substr(0, comma));
      payload = comma == std::string_view::npos ? std::string_view() : payload.substr(comma + 1);
    }
  } else if (channel == kDocumentsChannel) {
    // Two newlines are required, and the third part keeps any further ones.
    std::size_t first = payload.find('\n');
    std::size_t second = first == std::string_view::npos ? first : payload.find('\n', first + 1);
    if (second == std::string_view::npos) return;
    handlers_.documents_changed(payload.substr(0, first),
                                payload.substr(first + 1, second - first - 1),
                                payload.substr(second + 1));
  }
}

}  // namespace bs::backend
