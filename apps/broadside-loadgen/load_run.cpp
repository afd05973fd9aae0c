/*
 * Plays captains over plain or TLS WebSockets and times how long their calls take to reach the
 * others in the room. RunLoad gives each Worker a thread, an io_context and a share of the rooms,
 * so rooms, clients and counts need no locks; the Shared block is what crosses threads while they
 * run. In each room slot 0 connects first and the other slots follow once it has joined. When
 * setup is over RunLoad publishes a start time, the workers send until the stop time, wait for
 * late calls, close and end. The counts are added up after the threads are joined.
 */
#include "apps/broadside-loadgen/load_run.h"

#include <algorithm>
#include <atomic>
#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <chrono>
#include <deque>
#include <iostream>
#include <map>
#include <memory>
#include <thread>

#include "apps/broadside-loadgen/traffic.h"
#include "net/wire/codec.h"

namespace bs::loadgen {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

// Seconds on the steady clock. Sender and receiver live in one process, so their times can be
// subtracted directly, also across threads.
double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// What every thread shares: the start and stop of the traffic, and how many captains are ready.
struct Shared {
  std::atomic<int> ready{0};
  // Counts captains whose setup has ended either way, with a ship or with a lost connection,
  // whereas ready counts just those with a ship.
  std::atomic<int> finished_setup{0};
  int total = 0;
  // Zero means not yet decided; WaitForStart polls for another value.
  std::atomic<double> start{0};
  // Not atomic: RunLoad writes it before it stores start, and workers read it only after they have
  // seen start set. Swapping the two writes would be a data race.
  double stop = 0;
};

class Client;

// One room as its worker sees it, touched by that worker's thread alone. Members are added but not
// removed during a run, which keeps the plain pointers in by_actor valid.
struct RoomState {
  std::string version;  // one lobby per room, so random joins land in the intended room
  std::vector<std::shared_ptr<Client>> members;
  std::map<std::int32_t, Client*> by_actor;
  std::vector<std::int32_t> ship_views;
};

// Plain numbers, because one thread writes them and RunLoad reads them after joining that thread.
struct WorkerStats {
  std::uint64_t sent = 0;
  std::uint64_t expected = 0;
  std::uint64_t delivered = 0;
  std::uint64_t errors = 0;
  std::vector<float> latencies_ms;
};

// Hides the stream type, so that Worker and RoomState treat plain and TLS connections alike, and
// carries the per-captain bookkeeping that Worker fills in.
class Client : public std::enable_shared_from_this<Client> {
 public:
  virtual ~Client() = default;
  virtual void Start() = 0;
  virtual void Enqueue(std::vector<std::uint8_t> frame) = 0;
  virtual void Close() = 0;
  virtual bool closed() const = 0;

  std::int32_t actor = 0;
  std::int32_t ship_view = 0;
  bool ready = false;
  bool setup_done = false;
  std::vector<double> send_times;                       // of this captain's calls, in order
  // The count doubles as an index into the sender's send_times; see the RemoteCall branch of
  // OnMessage.
  std::map<std::int32_t, std::uint64_t> received_from;  // calls seen per sender actor
};

// Runs a share of the rooms on one thread. Clients report through OnMessage and OnLost; the
// traffic is a set of timer chains on the same io_context, so no two handlers of a worker run at
// once.
class Worker {
 public:
  // Throws when the CA file cannot be loaded; RunLoad turns that into the result's error.
  Worker(const LoadOptions& options, Shared& shared, int index)
      : options_(options), shared_(shared), ssl_(asio::ssl::context::tls_client) {
    if (options.tls) {
      ssl_.set_verify_mode(asio::ssl::verify_peer);
      if (options.ca_file.empty()) {
        ssl_.set_default_verify_paths();
      } else {
        ssl_.load_verify_file(options.ca_file);
      }
    }
    // Deals the rooms out in turn: with 5 rooms and 2 threads, worker 0 takes rooms 0, 2 and 4 and
    // worker 1 takes 1 and 3.
    for (int r = index; r < options.rooms; r += options.threads) {
      auto room = std::make_unique<RoomState>();
      // The seed is part of the name, so runs with different seeds use different lobbies on the
      // same server.
      room->version = "loadgen-" + std::to_string(options.seed) + "-" + std::to_string(r);
      rooms_.push_back(std::move(room));
    }
  }

  void Run();
  WorkerStats& stats() { return stats_; }

  // Events from the clients.
  void OnMessage(Client& c, RoomState& room, int slot, wire::Message&& m);
  // Called for a loss that Close did not ask for. A captain lost during setup still counts as
  // finished, since RunLoad waits for that count.
  void OnLost(Client& c) {
    ++stats_.errors;
    if (!c.setup_done) SetupDone(c);
  }
  // The flag makes repeated calls harmless, so each captain is counted once at most.
  void SetupDone(Client& c) {
    if (c.setup_done) return;
    c.setup_done = true;
    shared_.finished_setup.fetch_add(1);
  }
  asio::io_context& ioc() { return ioc_; }
  asio::ssl::context& ssl() { return ssl_; }
  const LoadOptions& options() const { return options_; }

 private:
  void Spawn(RoomState& room, int slot);
  void Act(std::shared_ptr<Client> c, RoomState& room, double next_heading, double next_shot,
           double next_chat);
  void Send(Client& c, RoomState& room, const wire::RemoteCall& call);
  void WaitForStart();
  void Finish();

  // Refers to RunLoad's adjusted copy, whose thread count is the stride used to deal out the
  // rooms.
  const LoadOptions& options_;
  Shared& shared_;
  asio::io_context ioc_;
  asio::ssl::context ssl_;
  std::vector<std::unique_ptr<RoomState>> rooms_;
  WorkerStats stats_;
  std::unique_ptr<Traffic> traffic_;
  std::unique_ptr<asio::steady_timer> start_timer_;
  std::unique_ptr<asio::steady_timer> finish_timer_;
  // Zero until Finish has asked the clients to close; then the time it did so.
  double closing_since_ = 0;
};

// One captain's connection. Start connects, does the TLS handshake if there is one and then the
// WebSocket handshake; after that Read re-arms itself while Write empties the queue. Each pending
// handler holds a shared pointer to the client, so the client outlives its operations.
template <typename Stream>
class ClientOn : public Client {
 public:
  template <typename... Args>
  ClientOn(Worker& worker, RoomState& room, int slot, Args&&... args)
      : worker_(worker), room_(room), slot_(slot), ws_(std::forward<Args>(args)...) {}

  void Start() override {
    auto self = std::static_pointer_cast<ClientOn>(shared_from_this());
    // No name lookup happens here: make_address takes a numeric address and throws on anything
    // else.
    tcp::endpoint endpoint(asio::ip::make_address(worker_.options().host), worker_.options().port);
    // The ten seconds cover the TCP connect and the TLS handshake together; Handshake lifts the
    // limit.
    beast::get_lowest_layer(ws_).expires_after(std::chrono::seconds(10));
    beast::get_lowest_layer(ws_).async_connect(endpoint, [self](beast::error_code ec) {
      if (ec) return self->Lost();
      beast::get_lowest_layer(self->ws_).socket().set_option(tcp::no_delay(true), ec);
      // Decided at compile time, because a plain stream has no TLS layer and the other branch
      // would not compile for it.
      if constexpr (std::is_same_v<Stream, beast::tcp_stream>) {
        self->Handshake();
      } else {
        SSL_set_tlsext_host_name(self->ws_.next_layer().native_handle(),
                                 self->worker_.options().host.c_str());
        self->ws_.next_layer().async_handshake(asio::ssl::stream_base::client,
                                               [self](beast::error_code ec) {
                                                 if (ec) return self->Lost();
                                                 self->Handshake();
                                               });
      }
    });
  }

  // The stream allows one write at a time, so frames wait in the queue and Write is started only
  // when none is running. Frames for a lost connection are dropped.
  void Enqueue(std::vector<std::uint8_t> frame) override {
    if (lost_) return;
    queue_.push_back(std::move(frame));
    if (!writing_) Write();
  }

  bool closed() const override { return lost_; }

  // Frames already queued still go out: if a write is running, its completion handler sends the
  // close once the queue is empty.
  void Close() override {
    if (lost_ || closing_) return;
    closing_ = true;
    if (!writing_) SendClose();
  }

 private:
  void Handshake() {
    auto self = std::static_pointer_cast<ClientOn>(shared_from_this());
    // Without this the connect deadline would still apply and cut the connection during the run.
    beast::get_lowest_layer(ws_).expires_never();
    ws_.binary(true);
    ws_.async_handshake(worker_.options().host, "/", [self](beast::error_code ec) {
      if (ec) return self->Lost();
      // The greeting is queued before the first read, and the room's version string puts all its
      // captains in one lobby.
      self->Enqueue(wire::Encode(wire::Hello{wire::kProtocolVersion, self->room_.version,
                                             "captain " + std::to_string(self->slot_)}));
      self->Read();
    });
  }

  void Read() {
    auto self = std::static_pointer_cast<ClientOn>(shared_from_this());
    ws_.async_read(buffer_, [self](beast::error_code ec, std::size_t) {
      if (ec) return self->Lost();
      auto data = self->buffer_.cdata();
      wire::DecodeResult r =
          wire::Decode(std::span(static_cast<const std::uint8_t*>(data.data()), data.size()));
      // async_read appends to the buffer, so it must be emptied or the next message would be
      // decoded together with this one.
      self->buffer_.consume(self->buffer_.size());
      // A frame that does not decode is skipped and reading goes on; it is not counted as an
      // error.
      if (wire::Ok(r)) {
        self->worker_.OnMessage(*self, self->room_, self->slot_,
                                std::get<wire::Message>(std::move(r)));
      }
      self->Read();
    });
  }

  // The frame stays at the front of the queue until its write completes, because asio::buffer only
  // points at its bytes. Appending to a deque does not move existing elements, so Enqueue may add
  // frames meanwhile.
  void Write() {
    writing_ = true;
    auto self = std::static_pointer_cast<ClientOn>(shared_from_this());
    ws_.async_write(asio::buffer(queue_.front()), [self](beast::error_code ec, std::size_t) {
      self->writing_ = false;
      if (ec) return self->Lost();
      self->queue_.pop_front();
      if (!self->queue_.empty()) {
        self->Write();
      } else if (self->closing_) {
        self->SendClose();
      }
    });
  }

  // Sets lost_ directly instead of calling Lost. The end of a requested close, even a failed one,
  // is thus not counted as an error.
  void SendClose() {
    auto self = std::static_pointer_cast<ClientOn>(shared_from_this());
    ws_.async_close(websocket::close_code::normal,
                    [self](beast::error_code) { self->lost_ = true; });
  }

  // A broken connection can fail both the pending read and the pending write; only the first
  // report counts.
  void Lost() {
    if (lost_) return;
    lost_ = true;
    if (!closing_) worker_.OnLost(*this);
  }

  Worker& worker_;
  RoomState& room_;
  int slot_;
  websocket::stream<Stream> ws_;
  beast::flat_buffer buffer_;
  std::deque<std::vector<std::uint8_t>> queue_;
  bool writing_ = false;
  bool closing_ = false;
  bool lost_ = false;
};

// The room's list keeps the client alive from here on, also after its connection is lost.
void Worker::Spawn(RoomState& room, int slot) {
  std::shared_ptr<Client> c;
  if (options_.tls) {
    c = std::make_shared<ClientOn<beast::ssl_stream<beast::tcp_stream>>>(*this, room, slot, ioc_,
                                                                         ssl_);
  } else {
    c = std::make_shared<ClientOn<beast::tcp_stream>>(*this, room, slot, ioc_);
  }
  room.members.push_back(c);
  c->Start();
}

// Walks a captain through setup, each reply triggering the next request: lobby joined, join a
// random room, create one if that fails, ask for a ship, ready. After that it mainly receives the
// other captains' calls and times them.
void Worker::OnMessage(Client& c, RoomState& room, int slot, wire::Message&& m) {
  if (std::holds_alternative<wire::LobbyJoined>(m)) {
    c.Enqueue(wire::Encode(wire::JoinRandomRoom{}));
  } else if (std::holds_alternative<wire::RandomJoinFailed>(m)) {
    c.Enqueue(wire::Encode(wire::CreateRoom{"", options_.players_per_room, true, true}));
  } else if (auto* joined = std::get_if<wire::RoomJoined>(&m)) {
    c.actor = joined->actor_id;
    room.by_actor[c.actor] = &c;
    wire::CreateObject ship;
    ship.request_id = static_cast<std::uint32_t>(slot + 1);
    ship.resource = "Etruscan";
    // Spreads the ships out by the number of players listed: two players give y = -200.
    ship.position = {0, -100.0f * static_cast<float>(joined->players.size()), 0};
    c.Enqueue(wire::Encode(ship));
    // The room exists now: the other captains of this room may come.
    if (slot == 0) {
      // Only slot 0 does this, so the others find a room to join instead of each creating one.
      // With 4 players per room it starts slots 1 to 3.
      for (int s = 1; s < options_.players_per_room; ++s) Spawn(room, s);
    }
  } else if (auto* created = std::get_if<wire::ObjectCreated>(&m)) {
    // Only the captain's own first object counts. Every captain of the room runs this code, yet
    // each ship enters ship_views once and ready rises once per captain.
    if (created->creator == c.actor && c.ship_view == 0) {
      c.ship_view = created->view_id;
      room.ship_views.push_back(created->view_id);
      c.ready = true;
      shared_.ready.fetch_add(1);
      SetupDone(c);
    }
  } else if (auto* call = std::get_if<wire::RemoteCall>(&m)) {
    auto sender = room.by_actor.find(call->sender);
    if (sender == room.by_actor.end()) return;
    // Pairs the call with its send time by position: the third call seen from a sender has k = 2
    // and is timed against send_times[2]. This relies on a receiver getting a sender's calls in
    // order and from the first one on.
    std::uint64_t k = c.received_from[call->sender]++;
    if (k < sender->second->send_times.size()) {
      double now = Now();
      ++stats_.delivered;
      stats_.latencies_ms.push_back(
          static_cast<float>((now - sender->second->send_times[k]) * 1000.0));
    }
  } else if (auto* error = std::get_if<wire::Error>(&m)) {
    // Every error is counted, but each worker prints only its first five.
    if (stats_.errors++ < 5)
      std::cerr << "broadside-loadgen: server error: " << error->reason << "\n";
  }
}

// Expected deliveries are fixed at the moment of sending: with 4 ready captains in the room a call
// adds 3. The time is taken before queueing, so latencies include any wait in the client's own
// queue.
void Worker::Send(Client& c, RoomState& room, const wire::RemoteCall& call) {
  std::uint64_t others = 0;
  for (const auto& member : room.members) {
    if (member.get() != &c && member->ready) ++others;
  }
  c.send_times.push_back(Now());
  ++stats_.sent;
  stats_.expected += others;
  c.Enqueue(wire::Encode(call));
}

// One step of a captain's timer chain: sends whatever is due, then schedules the next step with
// the updated times. The chain ends at the first step at or after the stop time.
void Worker::Act(std::shared_ptr<Client> c, RoomState& room, double next_heading, double next_shot,
                 double next_chat) {
  double now = Now();
  if (now >= shared_.stop) return;
  if (now >= next_heading) {
    Send(*c, room, traffic_->Heading(c->ship_view));
    // Counted from now and not from the time it was due, so a late step does not cause a burst to
    // catch up.
    next_heading = now + traffic_->NextHeading();
  }
  if (now >= next_shot) {
    std::vector<std::int32_t> enemies;
    for (std::int32_t v : room.ship_views) {
      if (v != c->ship_view) enemies.push_back(v);
    }
    for (const auto& call : traffic_->Shot(c->ship_view, enemies)) Send(*c, room, call);
    next_shot = now + traffic_->NextShot();
  }
  if (now >= next_chat) {
    Send(*c, room, traffic_->Chat("captain " + std::to_string(c->actor)));
    next_chat = now + traffic_->NextChat();
  }
  c->Enqueue(wire::Encode(wire::Ping{now}));
  // Sleeps until the nearest event, but at most one second, so a ping goes out about every second.
  // With a shot due in 1.5 s and the rest later, it wakes after 1 s just to ping.
  double next = std::min({next_heading, next_shot, next_chat, now + 1.0, shared_.stop});
  auto timer = std::make_shared<asio::steady_timer>(ioc_);
  timer->expires_after(std::chrono::duration_cast<std::chrono::nanoseconds>(
      std::chrono::duration<double>(std::max(0.0, next - now))));
  // The handler holds the timer itself; otherwise the timer would be destroyed on return and the
  // wait cancelled.
  timer->async_wait([this, c, &room, timer, next_heading, next_shot, next_chat](beast::error_code) {
    Act(c, room, next_heading, next_shot, next_chat);
  });
}

// Polls with a timer and not a blocking wait, because the same thread must keep serving the
// connections being set up.
void Worker::WaitForStart() {
  start_timer_->expires_after(std::chrono::milliseconds(10));
  start_timer_->async_wait([this](beast::error_code) {
    double start = shared_.start.load();
    if (start == 0) return WaitForStart();
    // Each captain starts at a random moment of its first seconds, as players join at will.
    for (auto& room : rooms_) {
      for (auto& c : room->members) {
        // Captains without a ship at this moment send nothing for the whole run.
        if (!c->ready) continue;
        double heading = start + traffic_->NextHeading();
        double shot = start + traffic_->NextShot();
        double chat = start + traffic_->NextChat();
        double first = std::min({heading, shot, chat});
        auto timer = std::make_shared<asio::steady_timer>(ioc_);
        timer->expires_after(std::chrono::duration_cast<std::chrono::nanoseconds>(
            std::chrono::duration<double>(std::max(0.0, first - Now()))));
        timer->async_wait([this, c, r = room.get(), timer, heading, shot, chat](beast::error_code) {
          Act(c, *r, heading, shot, chat);
        });
      }
    }
    Finish();
  });
}

// Checks every 50 ms and moves through three stages: sending or draining, closing, gone.
void Worker::Finish() {
  // After the run, and once every call in flight has arrived (or the drain time is up), every
  // captain leaves; the thread ends when they are gone.
  finish_timer_->expires_after(std::chrono::milliseconds(50));
  finish_timer_->async_wait([this](beast::error_code) {
    double now = Now();
    // Lost calls would keep this false for good, which is why the drain time limits the wait.
    bool all_arrived = stats_.delivered >= stats_.expected;
    if (now < shared_.stop || (!all_arrived && now < shared_.stop + options_.drain_s)) {
      return Finish();
    }
    if (closing_since_ == 0) {
      closing_since_ = now;
      for (auto& room : rooms_) {
        for (auto& c : room->members) c->Close();
      }
    }
    bool all_gone = true;
    for (auto& room : rooms_) {
      for (auto& c : room->members) all_gone = all_gone && c->closed();
    }
    // Two seconds after the close requests the thread ends anyway; stop() makes run() return even
    // with operations still pending.
    if (all_gone || now > closing_since_ + 2) {
      ioc_.stop();
    } else {
      Finish();
    }
  });
}

// The body of the worker's thread. It opens slot 0 of each room and returns when Finish stops the
// io_context.
void Worker::Run() {
  traffic_ = std::make_unique<Traffic>(options_.seed * 7919 + rooms_.size(), options_.rate_scale);
  for (auto& room : rooms_) Spawn(*room, 0);
  start_timer_ = std::make_unique<asio::steady_timer>(ioc_);
  finish_timer_ = std::make_unique<asio::steady_timer>(ioc_);
  WaitForStart();
  ioc_.run();
}

}  // namespace

LoadResult RunLoad(const LoadOptions& options) {
  LoadResult result;
  result.rooms = options.rooms;
  Shared shared;
  shared.total = options.rooms * options.players_per_room;
  std::vector<std::unique_ptr<Worker>> workers;
  // A worker without rooms would have nothing to do: 8 threads for 3 rooms become 3.
  int threads = std::max(1, std::min(options.threads, options.rooms));
  LoadOptions effective = options;
  effective.threads = threads;
  try {
    for (int t = 0; t < threads; ++t) {
      workers.push_back(std::make_unique<Worker>(effective, shared, t));
    }
  } catch (const std::exception& e) {
    result.error = e.what();
    return result;
  }
  std::vector<std::thread> running;
  for (auto& w : workers) running.emplace_back([&w] { w->Run(); });
  // Traffic starts once every captain has its ship, or at the setup time-out with those that do.
  double setup_deadline = Now() + options.setup_timeout_s;
  while (shared.finished_setup.load() < shared.total && Now() < setup_deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The short lead gives workers, which look every 10 ms, time to see the start before it comes.
  double start = Now() + 0.2;
  shared.stop = start + options.seconds;
  shared.start.store(start);
  for (auto& t : running) t.join();

  result.clients = shared.ready.load();
  std::vector<float> latencies;
  for (auto& w : workers) {
    WorkerStats& s = w->stats();
    result.sent += s.sent;
    result.expected += s.expected;
    result.delivered += s.delivered;
    result.errors += s.errors;
    latencies.insert(latencies.end(), s.latencies_ms.begin(), s.latencies_ms.end());
  }
  if (!latencies.empty()) {
    // Picks the value at position q times the count: of 200 latencies the median is index 100 and
    // the 99th percentile index 198. The min keeps the index inside the list. nth_element only
    // sorts as far as needed, and the order it leaves does not matter to the next call.
    auto at = [&](double q) {
      std::size_t i = std::min(latencies.size() - 1,
                               static_cast<std::size_t>(q * static_cast<double>(latencies.size())));
      std::nth_element(latencies.begin(), latencies.begin() + static_cast<std::ptrdiff_t>(i),
                       latencies.end());
      return static_cast<double>(latencies[i]);
    };
    result.p50_ms = at(0.50);
    result.p99_ms = at(0.99);
  }
  // Divides by the sending time alone, although deliveries during the drain are included.
  result.msgs_per_s = static_cast<double>(result.delivered) / options.seconds;
  return result;
}

}  // namespace bs::loadgen
