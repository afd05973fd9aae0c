// How many calls per second the room core relays in a full room of ten, with nothing but
// encoding and bookkeeping in the way.

#include <benchmark/benchmark.h>

#include "net/rooms/room_core.h"

namespace bs::net::rooms {
namespace {

// Takes the place of the network: it adds up the size of each frame and drops it, so no socket
// work enters the measured time.
class CountingSink : public Sink {
 public:
  void Send(ConnectionId, std::vector<std::uint8_t> frame) override { bytes += frame.size(); }
  void Close(ConnectionId, wire::ErrorCode, const std::string&) override {}
  std::size_t bytes = 0;
};

void BM_RelayHeadingChangeToARoomOfTen(benchmark::State& state) {
  ManualClock clock;
  CountingSink sink;
  RoomSettings settings;
  // The loop below sends without a pause, so the limit is set at a billion messages a second to
  // stay out of its way.
  settings.messages_per_second = 1e9;
  RoomCore core(settings, clock, sink);
  // Connection 1 creates the room before 2 to 10 ask for a random one, so there is a room for them
  // to join. Both choices are wrapped in wire::Message because the conditional needs one common
  // type.
  for (ConnectionId id = 1; id <= 10; ++id) {
    core.OnConnected(id);
    core.OnMessage(id, wire::Encode(wire::Hello{wire::kProtocolVersion, "RezuDid2.2", "c"}));
    core.OnMessage(id, wire::Encode(id == 1 ? wire::Message{wire::CreateRoom{"", 10, true, true}}
                                            : wire::Message{wire::JoinRandomRoom{}}));
  }
  wire::RemoteCall call;
  call.view_id = 1;
  call.method = "startShipRotation";
  call.target = wire::CallTarget::kOthers;
  call.secure = true;
  call.args = {wire::Vec3{1, 0, 2}, wire::Quat{0, 0.3f, 0, 0.95f}, wire::Vec3{0, 0, 1},
               wire::Vec3{1, 0, 0}};
  // Encoded once before the loop, so the timing holds the core's handling of a ready frame and not
  // this encoding.
  std::vector<std::uint8_t> frame = wire::Encode(call);
  ConnectionId sender = 1;
  for (auto _ : state) {
    core.OnMessage(sender, frame);
    // Takes the members in turn: 1 gives 2, 9 gives 10, and 10 gives 1 again.
    sender = sender % 10 + 1;
  }
  state.counters["calls_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  // Worked out from the nine members other than the sender, not counted in the sink: 1000 calls
  // count as 9000 deliveries.
  state.counters["deliveries_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 9, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RelayHeadingChangeToARoomOfTen);

}  // namespace
}  // namespace bs::net::rooms

BENCHMARK_MAIN();
