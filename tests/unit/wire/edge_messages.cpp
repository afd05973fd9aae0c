/*
 * Builds a fixed list of messages whose fields sit at the ends of their ranges: smallest and
 * largest integers, infinities, negative zeros, NaNs with payload bits, empty and longest names, a
 * full argument list. Small helpers make the larger messages and EdgeMessages joins them with the
 * short ones. Nothing depends on time or chance, so each call describes the same messages. Several
 * hold a NaN, which is unequal even to itself, so those floats can only be compared by their bits.
 */
#include "tests/unit/wire/edge_messages.h"

#include <bit>
#include <cstdint>
#include <limits>
#include <string>

#include "net/wire/codec.h"

namespace bs::net::wire {
namespace {

constexpr std::int32_t kMinInt = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMaxInt = std::numeric_limits<std::int32_t>::max();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr double kInfD = std::numeric_limits<double>::infinity();

// A quiet NaN with payload bits, which must travel unchanged.
float PayloadNan() {
  // All exponent bits and the top fraction bit are set, which makes it a quiet NaN, and 0x1234 is
  // the payload. Casting the bits avoids arithmetic, which need not keep a payload.
  return std::bit_cast<float>(0x7fc0'1234u);
}
// Has the sign bit set as well, so a NaN's sign has to survive along with its payload.
double PayloadNanD() {
  return std::bit_cast<double>(0xfff8'0000'dead'beefull);
}

// Names at the name limit, one of them in two-byte UTF-8 characters.
std::string LongestName() {
  return std::string(kMaxNameBytes, 'n');
}
// Adds two bytes at a time, so it ends exactly on the limit only while kMaxNameBytes is even. At
// 128 bytes that is 64 characters, which shows that the limit counts bytes.
std::string LongestCyrillicName() {
  std::string s;
  while (s.size() < kMaxNameBytes) s += "\xd0\x96";
  return s;
}

ObjectCreated Ship() {
  return {1000, 1, "Etruscan", {0, -100, 0}, {0, 0, 0, 1}, 0, 2, 2, 7};
}

// Gives each kind of value its awkward cases: empty and filled strings and arrays, both bools, and
// floats that plain arithmetic or comparison could alter or confuse. The string of 300 is longer
// than a name may be, and its length no longer fits in one byte.
RemoteCall EveryValueType() {
  return {1000,
          "everyValue",
          CallTarget::kAllViaServer,
          0,
          true,
          12.5,
          3,
          {Value{std::int32_t{0}},
           Value{kMinInt},
           Value{kMaxInt},
           Value{1.5f},
           Value{-0.0f},
           Value{kInf},
           Value{PayloadNan()},
           Value{std::numeric_limits<float>::denorm_min()},
           Value{0.1},
           Value{-kInfD},
           Value{PayloadNanD()},
           Value{std::numeric_limits<double>::max()},
           Value{true},
           Value{false},
           Value{std::string()},
           Value{std::string("ahoy <b>all</b>")},
           Value{std::string(300, 's')},
           Value{std::vector<std::int32_t>{}},
           Value{std::vector<std::int32_t>{kMinInt, -1, 0, 1, kMaxInt}},
           Value{Vec3{1, -2, 3}},
           Value{Vec3{-0.0f, kInf, PayloadNan()}},
           Value{Quat{0, 0, 0, 1}},
           Value{Quat{0.5f, -0.5f, 0.5f, -0.5f}}}};
}

// Fills the argument list to 64, the most that the default limits accept. One more would make the
// frame undecodable.
RemoteCall MostArguments() {
  RemoteCall m{kMaxInt, LongestName(), CallTarget::kPlayer, kMaxInt, false, -kInfD, kMinInt, {}};
  // Filled in place: g++ 12 at -O3 warns falsely of uninitialised values moved as the arguments
  // grow.
  m.args.resize(64);
  // Even places hold their index as an integer. Odd places hold a bool that is true where the
  // index divides by 3, so 3, 9 and 15 are true while 1, 5 and 7 are false.
  for (std::int32_t i = 0; i < 64; ++i) {
    if (i % 2 == 0) {
      m.args[i] = i;
    } else {
      // The type of the expression decides the kind of value stored, so this has to stay a bool
      // and must not become a number.
      m.args[i] = i % 3 == 0;
    }
  }
  return m;
}

// As many players as the room's maximum of 10, the last with an empty name, and three objects: two
// ordinary ones and one with its fields at their extremes.
RoomJoined FullRoom() {
  RoomJoined m{3, "Room 12", 10, 1, {}, {}, 1e6};
  for (std::int32_t id = 1; id <= 10; ++id) {
    m.players.push_back({id, id == 10 ? std::string() : "captain " + std::to_string(id)});
  }
  m.objects = {Ship(),
               {1001, 1, "AI_nina", {100, -100, 0}, {0, 0.5f, 0, 0.5f}, 0, kRoomOwner, 1, 3},
               {1002,
                255,
                LongestName(),
                {-1e30f, 1e30f, 0},
                {-0.0f, 0, 0, -1},
                kMinInt,
                kMaxInt,
                kMaxInt,
                0xffff'ffffu}};
  return m;
}

}  // namespace

std::vector<Message> EdgeMessages() {
  std::vector<Message> messages = {
      Hello{1, "RezuDid2.2", "Captain Ana"},  // the version the frames were recorded in
      Hello{0, "", ""},
      Hello{0xffff, LongestName(), LongestCyrillicName()},
      JoinRandomRoom{},
      CreateRoom{"", 0, true, true},
      CreateRoom{"harbour", kMaxInt, false, true},
      CreateRoom{LongestName(), kMinInt, true, false},
      LeaveRoom{},
      RequestMaster{1},
      RequestMaster{-1},
      CloseRoom{},
      CreateObject{7, "AI_Etruscan", {1, 2, 3}, {0.1f, 0.2f, 0.3f, 0.9f}, 0, true, 1},
      CreateObject{0xffff'ffffu,
                   LongestName(),
                   {-0.0f, kInf, PayloadNan()},
                   {-kInf, 0, 0, -1},
                   kMinInt,
                   false,
                   255},
      RemoveObject{1000},
      RemoveObject{kMinInt},
      Ping{0},
      Ping{-0.0},
      Ping{PayloadNanD()},
      RemoteCall{1, "", CallTarget::kOthers, 0, false, 0, 0, {}},
      EveryValueType(),
      MostArguments(),
      LobbyJoined{0},
      LobbyJoined{kInfD},
      RandomJoinFailed{""},
      RandomJoinFailed{std::string(300, 'r')},
      FullRoom(),
      RoomJoined{1, "", 0, 0, {}, {}, 0},
      PlayerJoined{{5, "Cy"}},
      PlayerJoined{{kMaxInt, ""}},
      PlayerLeft{5},
      MasterChanged{kMinInt},
      MasterRequestResult{2, true},
      MasterRequestResult{0, false},
      Ship(),
      ObjectRemoved{1000},
      Pong{1.5, 2.5},
      Pong{-kInfD, std::numeric_limits<double>::denorm_min()},
      UserLimitReached{1000},
      UserLimitReached{0},
  };
  // Makes one error for each code from 0 to 18. A code added after 18 is not picked up until this
  // bound is raised.
  for (std::uint16_t code = 0; code <= 18; ++code) {
    auto c = static_cast<ErrorCode>(code);
    // The reason is the code's own name, so renaming a code changes the encoded bytes of its
    // message.
    messages.push_back(Error{c, ErrorCodeName(c)});
  }
  // The largest value that two bytes hold, far outside the range of the loop, with an empty
  // reason.
  messages.push_back(Error{static_cast<ErrorCode>(0xffff), ""});
  return messages;
}

}  // namespace bs::net::wire
