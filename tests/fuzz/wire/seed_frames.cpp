/*
 * Encodes a fixed list of hand-written messages into valid frames, from which the fuzzers start.
 * The order of the list is the order of the result, so it also decides the numbers in the file
 * names that the replay program writes: seed-0 is the Hello, seed-9 the rotation call.
 */
#include "tests/fuzz/wire/seed_frames.h"

#include "net/wire/codec.h"

namespace bs::net::wire {

std::vector<std::vector<std::uint8_t>> SeedFrames() {
  // Used twice: as a message of its own and inside the object list of RoomJoined.
  ObjectCreated ship{1000, 1, "Etruscan", {0, -100, 0}, {0, 0, 0, 1}, 0, 2, 2, 7};
  RemoteCall rotation{1000,
                      "startShipRotation",
                      CallTarget::kOthers,
                      0,
                      true,
                      12.5,
                      0,
                      {Vec3{1, 2, 3}, Quat{0, 0, 0, 1}, Vec3{0, 0, 1}, Vec3{1, 0, 0}}};
  // Covers array arguments, with two different lengths.
  RemoteCall teams{1,
                   "sincTeams",
                   CallTarget::kAllViaServer,
                   0,
                   true,
                   3.0,
                   0,
                   {std::vector<std::int32_t>{1, -2, 3}, std::vector<std::int32_t>{4}}};
  // Mixes argument types in one call: strings, a bool, a double, a float and a 32-bit integer. The
  // f suffix and the explicit int32_t pick the type, so they matter here.
  RemoteCall chat{1,
                  "sendChatMsg",
                  CallTarget::kPlayer,
                  2,
                  false,
                  1.0,
                  0,
                  {std::string("Ana"), std::string("ahoy"), true, 2.5, 1.5f, std::int32_t{9}}};
  std::vector<Message> messages = {
      Hello{kProtocolVersion, "RezuDid2.2", "Ana"},
      JoinRandomRoom{},
      CreateRoom{"", 10, true, true},
      LeaveRoom{},
      RequestMaster{2},
      CloseRoom{},
      CreateObject{7, "AI_nina", {1, 2, 3}, {0, 0, 0, 1}, 0, true, 1},
      RemoveObject{1000},
      Ping{1.5},
      rotation,
      teams,
      chat,
      LobbyJoined{2.0},
      RandomJoinFailed{"no open room"},
      RoomJoined{2, "Room 1", 10, 1, {{1, "Ana"}, {2, "Bo"}}, {ship}, 3.0},
      PlayerJoined{{3, "Cy"}},
      PlayerLeft{3},
      MasterChanged{2},
      MasterRequestResult{2, true},
      ship,
      ObjectRemoved{1000},
      Pong{1.5, 2.5},
      Error{ErrorCode::kFlood, "too many"},
      UserLimitReached{100},
  };
  std::vector<std::vector<std::uint8_t>> frames;
  for (const Message& m : messages) frames.push_back(Encode(m));
  return frames;
}

}  // namespace bs::net::wire
