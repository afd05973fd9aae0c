/*
 * Puts one byte string through the codec twice, under default and under tight limits, and then
 * through a room core with two players. A broken rule ends in NullSink::Fail, whose abort is what
 * the fuzz drivers notice.
 */
#include "tests/fuzz/wire/wire_fuzz_target.h"

#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "net/rooms/room_core.h"
#include "net/wire/codec.h"

namespace bs::net::wire {
namespace {

class NullSink : public rooms::Sink {
 public:
  void Send(rooms::ConnectionId, std::vector<std::uint8_t> frame) override {
    // Everything the core says must decode.
    if (!Ok(Decode(frame))) Fail("the room core sent a frame that does not decode");
  }
  void Close(rooms::ConnectionId, ErrorCode, const std::string&) override {}

  static void Fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
  }
};

void CheckRoundTrip(std::span<const std::uint8_t> frame, const DecodeLimits& limits) {
  DecodeResult result = Decode(frame, limits);
  // A decode error is a valid answer, so only accepted frames are compared.
  if (!Ok(result)) return;
  std::vector<std::uint8_t> again = Encode(std::get<Message>(result));
  // Sizes are compared first, so std::equal never reads past the end of the frame.
  if (again.size() != frame.size() || !std::equal(again.begin(), again.end(), frame.begin())) {
    NullSink::Fail("a decoded message does not encode back to the same bytes");
  }
}

}  // namespace

void FuzzOneFrame(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> frame(data, size);
  CheckRoundTrip(frame, DecodeLimits{});
  // Small limits let even short inputs reach the limit checks.
  DecodeLimits tight;
  tight.max_frame_bytes = 256;
  tight.max_string_bytes = 8;
  tight.max_array_items = 4;
  tight.max_args = 3;
  tight.max_players = 2;
  tight.max_objects = 2;
  CheckRoundTrip(frame, tight);

  rooms::ManualClock clock;
  NullSink sink;
  rooms::RoomSettings settings;
  rooms::RoomCore core(settings, clock, sink);
  core.OnConnected(1);
  core.OnConnected(2);
  // Both players must be in the room before the fuzzed frame arrives: one creates it, the other
  // joins.
  core.OnMessage(1, Encode(Hello{kProtocolVersion, "RezuDid2.2", "a"}));
  core.OnMessage(1, Encode(CreateRoom{}));
  core.OnMessage(2, Encode(Hello{kProtocolVersion, "RezuDid2.2", "b"}));
  core.OnMessage(2, Encode(JoinRandomRoom{}));
  core.OnMessage(2, frame);
  core.OnMessage(1, frame);
  // Moves time on so that Tick runs later than the messages did.
  clock.Advance(60);
  core.Tick();
}

}  // namespace bs::net::wire
