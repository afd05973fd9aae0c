/*
 * Simulates the network between clients and a room core by giving every frame an arrival time on a
 * shared manual clock. Client traffic goes from a MemoryTransport into the hub's arrivals queue,
 * which Advance replays into the core in time order. The core's answers come back through the
 * hub's Send and Close into the inbox of the link concerned, where Poll picks them up once they
 * are due. The service and its transports share ownership of the hub, so a transport can still
 * close after the service object is gone. Nothing moves until Advance is called.
 */
#include "net/memory/memory_room_service.h"

#include <algorithm>
#include <deque>
#include <map>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "net/rooms/clock.h"

namespace bs::net {

namespace {

class OffsetClock : public ClientClock {
 public:
  OffsetClock(const rooms::ManualClock& clock, double offset) : clock_(clock), offset_(offset) {}
  double Now() const override { return clock_.Now() + offset_; }

 private:
  const rooms::ManualClock& clock_;
  double offset_;
};

}  // namespace

struct MemoryTransport::Link {
  LinkSettings up;
  LinkSettings down;
  rooms::ConnectionId connection = 0;  // 0: no connection
  bool opened = false;                 // the client has seen kOpened
  bool server_closed = false;          // the core closed it or forgot it
  double last_up = 0;
  double last_down = 0;
  std::deque<std::pair<double, TransportEvent>> inbox;  // client-bound, by arrival time
};

struct MemoryRoomService::Hub : rooms::Sink {
  enum class Kind { kConnect, kFrame, kDisconnect };
  struct Arrival {
    double at = 0;
    std::uint64_t seq = 0;
    rooms::ConnectionId connection = 0;
    Kind kind = Kind::kFrame;
    std::vector<std::uint8_t> frame;
  };

  // The core takes references to the clock and to this hub, so clock has to stay declared before
  // core.
  Hub(const rooms::RoomSettings& settings, std::uint64_t seed)
      : random(seed), core(settings, clock, *this) {}

  // A frame's arrival time on a link direction: never before the previous frame's.
  double ArrivalTime(const LinkSettings& link, double& last) {
    double delay = link.latency_s;
    // Random numbers are drawn only for settings that are switched on, so a link without jitter or
    // loss leaves the random sequence untouched for the others.
    if (link.jitter_s > 0) {
      delay += std::uniform_real_distribution<double>(-link.jitter_s, link.jitter_s)(random);
    }
    if (link.loss > 0 && std::uniform_real_distribution<double>(0, 1)(random) < link.loss) {
      delay += link.retransmit_s;
    }
    // With latency 0.02 and retransmit 0.2, a frame resent at time 1.0 arrives at 1.22. One sent
    // at 1.1 would arrive at 1.12 but is held to 1.22 as well, which keeps the order.
    double at = std::max({clock.Now() + std::max(delay, 0.0), last});
    last = at;
    return at;
  }

  void ToServer(MemoryTransport::Link& link, Kind kind, std::vector<std::uint8_t> frame) {
    Arrival a;
    a.at = ArrivalTime(link.up, link.last_up);
    a.seq = next_seq++;
    a.connection = link.connection;
    a.kind = kind;
    a.frame = std::move(frame);
    Queue(std::move(a));
  }

  void Queue(Arrival a) {
    // The sequence number separates frames held to the same arrival time, and the key is built
    // before the arrival is moved from.
    auto key = std::make_pair(a.at, a.seq);
    arrivals.emplace(key, std::move(a));
  }

  void ToClient(MemoryTransport::Link& link, TransportEvent event) {
    double at = ArrivalTime(link.down, link.last_down);
    link.inbox.emplace_back(at, std::move(event));
  }

  void Send(rooms::ConnectionId connection, std::vector<std::uint8_t> frame) override {
    auto it = links.find(connection);
    if (it == links.end() || it->second->server_closed) return;
    TransportEvent event;
    event.kind = TransportEvent::Kind::kFrame;
    event.frame = std::move(frame);
    ToClient(*it->second, std::move(event));
  }

  void Close(rooms::ConnectionId connection, wire::ErrorCode, const std::string& reason) override {
    auto it = links.find(connection);
    if (it == links.end() || it->second->server_closed) return;
    // The closing event queues behind frames already sent, so the client still reads those first.
    // The link leaves the map at once, and later sends from the core to this connection are
    // dropped.
    it->second->server_closed = true;
    TransportEvent event;
    event.kind = TransportEvent::Kind::kClosed;
    event.reason = reason;
    event.was_open = true;
    ToClient(*it->second, std::move(event));
    links.erase(it);
  }

  void Deliver(const Arrival& a) {
    auto it = links.find(a.connection);
    switch (a.kind) {
      case Kind::kConnect: {
        // The client closed or cut the link while the connect was still on its way, so the core is
        // not told of a new connection.
        if (it == links.end()) return;
        core.OnConnected(a.connection);
        TransportEvent opened;
        opened.kind = TransportEvent::Kind::kOpened;
        ToClient(*it->second, std::move(opened));
        return;
      }
      case Kind::kFrame:
        // Like TCP, a connection that the client closed still delivers what it sent before.
        if (it != links.end() || closing.count(a.connection) != 0) {
          core.OnMessage(a.connection, a.frame);
        }
        return;
      case Kind::kDisconnect:
        closing.erase(a.connection);
        core.OnDisconnected(a.connection);
        return;
    }
  }

  void Advance(double seconds) {
    double target = clock.Now() + std::max(seconds, 0.0);
    // The clock stops at each arrival, so the core handles it at its own time. With default links,
    // a connect made at 0 reaches the core at 0.02 and its opened event is due at 0.04, even when
    // Advance is called with 1.0.
    while (!arrivals.empty() && arrivals.begin()->first.first <= target) {
      Arrival a = std::move(arrivals.begin()->second);
      arrivals.erase(arrivals.begin());
      clock.Set(std::max(clock.Now(), a.at));
      Deliver(a);
    }
    clock.Set(target);
    // Time-outs are applied once, at the target time, after everything due has been delivered.
    core.Tick();
  }

  rooms::ManualClock clock;
  std::mt19937_64 random;
  rooms::RoomCore core;
  std::map<rooms::ConnectionId, MemoryTransport::Link*> links;
  std::set<rooms::ConnectionId> closing;  // closed by the client, its disconnect on the way
  std::map<std::pair<double, std::uint64_t>, Arrival> arrivals;  // by time, then sending order
  // A deque, because adding a clock at the end leaves references to the earlier ones valid.
  std::deque<OffsetClock> client_clocks;
  rooms::ConnectionId next_connection = 1;
  std::uint64_t next_seq = 0;
};

MemoryRoomService::MemoryRoomService(const rooms::RoomSettings& settings, std::uint64_t seed)
    : hub_(std::make_shared<Hub>(settings, seed)) {}

MemoryRoomService::~MemoryRoomService() = default;

double MemoryRoomService::Now() const {
  return hub_->clock.Now();
}

void MemoryRoomService::Advance(double seconds) {
  hub_->Advance(seconds);
}

std::unique_ptr<MemoryTransport> MemoryRoomService::NewTransport(const LinkSettings& up,
                                                                 const LinkSettings& down) {
  return std::make_unique<MemoryTransport>(hub_, up, down);
}

const ClientClock& MemoryRoomService::ClientClockWithOffset(double offset) {
  return hub_->client_clocks.emplace_back(hub_->clock, offset);
}

rooms::RoomCore& MemoryRoomService::core() {
  return hub_->core;
}

MemoryTransport::MemoryTransport(std::shared_ptr<MemoryRoomService::Hub> hub,
                                 const LinkSettings& up, const LinkSettings& down)
    : hub_(std::move(hub)), link_(std::make_shared<Link>()) {
  link_->up = up;
  link_->down = down;
}

MemoryTransport::~MemoryTransport() {
  Close();
}

// Frames already queued keep the arrival times they were given; the new settings apply from the
// next frame on.
void MemoryTransport::SetLinks(const LinkSettings& up, const LinkSettings& down) {
  link_->up = up;
  link_->down = down;
}

bool MemoryTransport::open() const {
  // True from the call to Open, before the opened event arrives, and false as soon as the core
  // closes, even if the client has not polled that yet.
  return link_->connection != 0 && !link_->server_closed;
}

void MemoryTransport::Open() {
  // After a close by the server this still returns early until Poll has read the closed event or
  // Close was called. The last arrival times carry over, so a new connect cannot overtake the
  // previous connection's disconnect.
  if (link_->connection != 0) return;
  link_->connection = hub_->next_connection++;
  link_->opened = false;
  link_->server_closed = false;
  link_->inbox.clear();
  hub_->links[link_->connection] = link_.get();
  hub_->ToServer(*link_, MemoryRoomService::Hub::Kind::kConnect, {});
}

void MemoryTransport::Send(std::vector<std::uint8_t> frame) {
  // Frames sent before Poll has returned the opened event are dropped, not held back.
  if (link_->connection == 0 || !link_->opened || link_->server_closed) return;
  hub_->ToServer(*link_, MemoryRoomService::Hub::Kind::kFrame, std::move(frame));
}

void MemoryTransport::Close() {
  if (link_->connection == 0) return;
  if (!link_->server_closed) {
    // Has to run before connection is zeroed below, since ToServer copies the id from the link.
    // The disconnect takes its turn behind earlier frames, and the closing set lets those through.
    // The client gets no closed event for its own Close.
    hub_->ToServer(*link_, MemoryRoomService::Hub::Kind::kDisconnect, {});
    hub_->closing.insert(link_->connection);
  }
  hub_->links.erase(link_->connection);
  link_->connection = 0;
  link_->opened = false;
  link_->inbox.clear();
}

// Unlike Close, this loses what is in transit both ways: the inbox is cleared, and frames on their
// way to the core find the id neither in links nor in closing.
void MemoryTransport::Cut() {
  if (link_->connection == 0) return;
  rooms::ConnectionId connection = link_->connection;
  hub_->links.erase(connection);
  link_->connection = 0;
  link_->inbox.clear();
  if (!link_->server_closed) {
    MemoryRoomService::Hub::Arrival a;
    // Stamped with the current time instead of a link delay, so the core learns of the cut at the
    // next Advance.
    a.at = hub_->clock.Now();
    a.seq = hub_->next_seq++;
    a.connection = connection;
    a.kind = MemoryRoomService::Hub::Kind::kDisconnect;
    hub_->Queue(std::move(a));
  }
  TransportEvent closed;
  closed.kind = TransportEvent::Kind::kClosed;
  closed.reason = "the network failed";
  closed.was_open = link_->opened;
  link_->inbox.emplace_back(hub_->clock.Now(), std::move(closed));
  link_->server_closed = true;
}

std::vector<TransportEvent> MemoryTransport::Poll() {
  std::vector<TransportEvent> events;
  double now = hub_->clock.Now();
  while (!link_->inbox.empty() && link_->inbox.front().first <= now) {
    TransportEvent event = std::move(link_->inbox.front().second);
    link_->inbox.pop_front();
    if (event.kind == TransportEvent::Kind::kOpened) link_->opened = true;
    // A closed event ends the batch and resets the link, so the caller may Open again right after
    // this Poll.
    if (event.kind == TransportEvent::Kind::kClosed) {
      link_->connection = 0;
      link_->opened = false;
      link_->inbox.clear();
      events.push_back(std::move(event));
      break;
    }
    events.push_back(std::move(event));
  }
  return events;
}

}  // namespace bs::net
