// How fast the wire codec reads and writes the frames a battle sends most (heading changes,
// chat lines, team lists) and the room a late joiner receives.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "net/wire/codec.h"

namespace bs::net::wire {
namespace {

// The payload is three Vec3 and one Quat, so this frame is mostly numbers, where ChatLine's is
// mostly text.
Message HeadingChange() {
  return RemoteCall{1000,
                    "startShipRotation",
                    CallTarget::kOthers,
                    0,
                    true,
                    12.5,
                    2,
                    {Vec3{1, 0, 2}, Quat{0, 0.3f, 0, 0.95f}, Vec3{0, 0, 1}, Vec3{1, 0, 0}}};
}

Message ChatLine() {
  return RemoteCall{1,
                    "sendChatMsg",
                    CallTarget::kAllViaServer,
                    0,
                    false,
                    30.0,
                    3,
                    {std::string("captain 3"), std::string("all ships to the harbour!"), true}};
}

Message Teams() {
  return RemoteCall{
      1,
      "sincTeams",
      CallTarget::kAllViaServer,
      0,
      true,
      3.0,
      1,
      {std::vector<std::int32_t>{1, 3, 5, 7, 9}, std::vector<std::int32_t>{2, 4, 6, 8}}};
}

// Ten players and forty ships, as a late joiner of a full battle receives them.
Message FullRoom() {
  RoomJoined m{10, "Room 4", 10, 1, {}, {}, 1234.5};
  for (std::int32_t id = 1; id <= 10; ++id)
    m.players.push_back({id, "captain " + std::to_string(id)});
  for (std::int32_t i = 0; i < 40; ++i) {
    // Ids run from 1000 to 1039. Every fourth object, ten of the forty, carries the name AI_nina,
    // and i % 10 + 1 stays within the player ids 1 to 10 made above, each number falling to four
    // objects.
    m.objects.push_back({1000 + i,
                         1,
                         i % 4 == 0 ? "AI_nina" : "Etruscan",
                         {float(i) * 10, 0, -float(i) * 5},
                         {0, 0.38f, 0, 0.92f},
                         0,
                         i % 10 + 1,
                         i % 10 + 1,
                         static_cast<std::uint32_t>(i)});
  }
  return m;
}

// The frame is encoded once, before the loop, so only Decode is timed. DoNotOptimize keeps the
// compiler from dropping a result that nothing reads.
void Decoding(benchmark::State& state, const Message& message) {
  std::vector<std::uint8_t> frame = Encode(message);
  for (auto _ : state) {
    DecodeResult r = Decode(frame);
    benchmark::DoNotOptimize(r);
  }
  // One frame's bytes times the iterations: the library turns this into a rate, which lets frames
  // of different sizes be compared.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * frame.size()));
}

void Encoding(benchmark::State& state, const Message& message) {
  for (auto _ : state) {
    // The frame is a new vector in each pass, so its allocation and release count in the time.
    std::vector<std::uint8_t> frame = Encode(message);
    benchmark::DoNotOptimize(frame);
  }
}

// The macro wraps the call in a lambda, so the message is built each time the library enters the
// function, ahead of the timed loop.
BENCHMARK_CAPTURE(Decoding, heading_change, HeadingChange());
BENCHMARK_CAPTURE(Decoding, chat_line, ChatLine());
BENCHMARK_CAPTURE(Decoding, teams, Teams());
BENCHMARK_CAPTURE(Decoding, full_room, FullRoom());
BENCHMARK_CAPTURE(Decoding, ping, Message{Ping{12.5}});
BENCHMARK_CAPTURE(Encoding, heading_change, HeadingChange());
BENCHMARK_CAPTURE(Encoding, full_room, FullRoom());

}  // namespace
}  // namespace bs::net::wire

BENCHMARK_MAIN();
