// Every size a decoder bounds takes its limit and refuses one more, and the smallest sizes that
// guard list counts are those of the emptiest encodings.

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "net/wire/codec.h"
#include "net/wire/field_sizes.h"

namespace bs::net::wire {
namespace {

// Runs one check for each alternative of Message, so a type added to the variant is covered
// without a change here. The 1 is the type byte, which SmallestBytes leaves out. M{} has to encode
// to the shortest form of its type: a default that is not empty would make this fail.
template <std::size_t... I>
void ExpectSmallestIsDefaultEncoding(std::index_sequence<I...>) {
  (
      [] {
        using M = std::variant_alternative_t<I, Message>;
        EXPECT_EQ(SmallestBytes<M>() + 1, Encode(M{}).size()) << M::kName;
      }(),
      ...);
}

TEST(WireSizes, SmallestMessageIsTheOneWithEmptyStringsAndLists) {
  ExpectSmallestIsDefaultEncoding(std::make_index_sequence<std::variant_size_v<Message>>{});
}

TEST(WireSizes, SmallestListItemsAreThoseTheFrameLayoutGives) {
  EXPECT_EQ(SmallestBytes<PlayerInfo>(), 4u + 4u);                            // id, empty name
  EXPECT_EQ(SmallestBytes<ObjectCreated>(), 4u + 1u + 4u + 12u + 16u + 16u);  // with a vec3, quat
  EXPECT_EQ((SmallestBytes<Value, std::remove_const_t<decltype(kTypedValue)>>()),
            2u);  // tag and a bool
  // Taking the difference of two whole frames cancels the type byte, the fixed fields and the list
  // count, which leaves just the one argument: its tag and its bool.
  const std::size_t empty_call = Encode(RemoteCall{}).size();
  EXPECT_EQ(Encode(RemoteCall{.args = {Value{false}}}).size() - empty_call, 2u);
}

TEST(WireSizes, EveryBoundTakesItsLimitAndRefusesOneMore) {
  // The name limit and the string limit differ on purpose, so the number in a refusal shows which
  // of them a field was held to: 5 for the version, player, room, resource and method names, 8 for
  // an error's reason and a string value.
  DecodeLimits tight;
  tight.max_string_bytes = 8;
  tight.max_name_bytes = 5;
  tight.max_array_items = 4;
  tight.max_args = 3;
  tight.max_players = 2;
  tight.max_objects = 2;
  struct Case {
    const char* what;
    std::size_t limit;
    // Builds a message in which the bounded part has exactly n bytes or items, so that one loop
    // can test the limit and one more.
    std::function<Message(std::size_t)> make;
    const char* refusal;
  };
  const Case cases[] = {
      {"version string", 5,
       [](std::size_t n) {
         return Hello{1, std::string(n, 'v'), ""};
       },
       "hello: version string is longer than 5 bytes"},
      {"player name", 5,
       [](std::size_t n) {
         return PlayerJoined{{1, std::string(n, 'p')}};
       },
       "player joined: player name is longer than 5 bytes"},
      {"room name", 5, [](std::size_t n) { return CreateRoom{std::string(n, 'r')}; },
       "create room: room name is longer than 5 bytes"},
      {"resource", 5, [](std::size_t n) { return CreateObject{.resource = std::string(n, 'x')}; },
       "create object: resource name is longer than 5 bytes"},
      {"method", 5, [](std::size_t n) { return RemoteCall{.method = std::string(n, 'm')}; },
       "remote call: method name is longer than 5 bytes"},
      {"reason", 8,
       [](std::size_t n) {
         return Error{ErrorCode::kFlood, std::string(n, 'e')};
       },
       "error: reason is longer than 8 bytes"},
      {"string value", 8,
       [](std::size_t n) { return RemoteCall{.args = {Value{std::string(n, 's')}}}; },
       "remote call: string value is longer than 8 bytes"},
      {"int array", 4,
       [](std::size_t n) { return RemoteCall{.args = {Value{std::vector<std::int32_t>(n, 7)}}}; },
       "remote call: int array has more than 4 items"},
      {"arguments", 3,
       [](std::size_t n) { return RemoteCall{.args = std::vector<Value>(n, Value{1.5f})}; },
       "remote call: argument list has more than 3 items"},
      {"players", 2,
       [](std::size_t n) { return RoomJoined{.players = std::vector<PlayerInfo>(n)}; },
       "room joined: player list has more than 2 items"},
      {"objects", 2,
       [](std::size_t n) { return RoomJoined{.objects = std::vector<ObjectCreated>(n)}; },
       "room joined: object list has more than 2 items"},
  };
  for (const Case& c : cases) {
    // The tight limits are given to Decode alone. Encode still has to write the frame that is one
    // over, or there would be nothing to refuse.
    DecodeResult at_limit = Decode(Encode(c.make(c.limit)), tight);
    // The streamed reason is evaluated only when the check fails. On success the result holds no
    // DecodeError and std::get would throw.
    EXPECT_TRUE(Ok(at_limit)) << c.what << ": " << std::get<DecodeError>(at_limit).reason;
    DecodeResult over = Decode(Encode(c.make(c.limit + 1)), tight);
    ASSERT_FALSE(Ok(over)) << c.what;
    // The whole text is compared, so rewording a refusal or renaming a field in the decoder means
    // changing the table above.
    EXPECT_EQ(std::get<DecodeError>(over).reason, c.refusal);
  }
}

// Uses the default limits, once exactly at the limit in the version and once a byte over in the
// player name. The 128 in the text is kMaxNameBytes written out, so changing that constant fails
// this test.
TEST(WireSizes, NamesAreBoundByTheNameLimitByDefault) {
  EXPECT_TRUE(Ok(Decode(Encode(Hello{1, std::string(kMaxNameBytes, 'v'), ""}))));
  DecodeResult r = Decode(Encode(Hello{1, "v", std::string(kMaxNameBytes + 1, 'n')}));
  ASSERT_FALSE(Ok(r));
  EXPECT_EQ(std::get<DecodeError>(r).reason, "hello: player name is longer than 128 bytes");
}

}  // namespace
}  // namespace bs::net::wire
