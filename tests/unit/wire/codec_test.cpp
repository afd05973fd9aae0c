/*
 * Pins down the wire format by encoding messages, decoding them again and comparing either the
 * messages or the exact bytes. EveryMessage supplies valid samples for the round-trip and
 * truncation tests. Malformed frames come from cutting, extending or hand-writing bytes with
 * ByteWriter, and are checked by the reason the decoder gives. A decode result holds either a
 * Message or a DecodeError, so tests ask Ok before they take one out.
 */
#include "net/wire/codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "net/wire/byte_writer.h"

namespace bs::net::wire {
namespace {

// Two rules hold for these samples. None contains a NaN, since the round trip compares with == and
// a NaN never equals itself. None carries a request id, since a frame cut just before its id is a
// valid message and would break the truncation test.
std::vector<Message> EveryMessage() {
  ObjectCreated ship{1000, 1, "Etruscan", {0, -100, 0}, {0, 0, 0, 1}, 0, 2, 2, 7};
  ObjectCreated ai{1001, 1, "AI_nina", {100, -100, 0}, {0, 0.5f, 0, 0.5f}, 0, kRoomOwner, 1, 3};
  RemoteCall spawn{1000,
                   "spawnMyShip",
                   CallTarget::kPlayer,
                   4,
                   true,
                   12.5,
                   2,
                   {Value{3.5f}, Value{40.0f}, Value{std::int32_t{100}}, Value{std::int32_t{80}},
                    Value{Vec3{1, 2, 3}}, Value{Quat{0, 0, 0, 1}}, Value{Vec3{0, 0, 1}}}};
  RemoteCall teams{
      1,
      "sincTeams",
      CallTarget::kAllViaServer,
      0,
      true,
      3.0,
      0,
      {Value{std::vector<std::int32_t>{1, -2, 3}}, Value{std::vector<std::int32_t>{}}}};
  RemoteCall chat{
      1,
      "sendChatMsg",
      CallTarget::kOthers,
      0,
      false,
      1e9,
      0,
      {Value{std::string("Ana")}, Value{std::string("ahoy <b>all</b>")}, Value{true}, Value{2.25}}};
  return {
      Hello{kProtocolVersion, "RezuDid2.2", "Captain Ana"},
      JoinRandomRoom{},
      CreateRoom{"", 10, true, true},
      CreateRoom{"harbour", 1, false, false},
      LeaveRoom{},
      RequestMaster{3},
      CloseRoom{},
      CreateObject{7, "AI_Etruscan", {1, 2, 3}, {0.1f, 0.2f, 0.3f, 0.9f}, 0, true, 1},
      RemoveObject{1001},
      Ping{123.456},
      spawn,
      teams,
      chat,
      LobbyJoined{99.5},
      RandomJoinFailed{"no open room"},
      RoomJoined{2, "Room-1", 10, 1, {{1, "Ana"}, {2, "Bo"}}, {ship, ai}, 17.25},
      PlayerJoined{{5, "Cy"}},
      PlayerLeft{5},
      MasterChanged{2},
      MasterRequestResult{2, true},
      ship,
      ObjectRemoved{1000},
      Pong{1.5, 2.5},
      Error{ErrorCode::kNoSuchView, "no view 77 in this room"},
      UserLimitReached{1000},
      Redirect{"ws://127.0.0.1:7001/"},
  };
}

TEST(WireCodec, EveryMessageSurvivesARoundTrip) {
  for (const Message& m : EveryMessage()) {
    DecodeResult decoded = Decode(Encode(m));
    ASSERT_TRUE(Ok(decoded)) << MessageTypeName(TypeOf(m)) << ": "
                             << std::get<DecodeError>(decoded).reason;
    EXPECT_EQ(std::get<Message>(decoded), m) << MessageTypeName(TypeOf(m));
  }
}

TEST(WireCodec, FieldsAreLittleEndianAfterTheTypeByte) {
  // 0x0201 must come out as 01 02. Each string is a four-byte length, low byte first, followed by
  // its characters with no terminator.
  std::vector<std::uint8_t> frame = Encode(Hello{0x0201, "v", "n"});
  std::vector<std::uint8_t> expected = {
      static_cast<std::uint8_t>(MessageType::kHello), 0x01, 0x02, 1, 0, 0, 0, 'v', 1, 0, 0, 0, 'n'};
  EXPECT_EQ(frame, expected);
  std::vector<std::uint8_t> ping = Encode(Ping{1.0});
  // One type byte and the eight bytes of a double. Stops here on a mismatch because the next
  // checks index up to 8.
  ASSERT_EQ(ping.size(), 9u);
  EXPECT_EQ(ping[8], 0x3f);  // 1.0 = 0x3ff0000000000000, high byte last
  EXPECT_EQ(ping[7], 0xf0);
}

TEST(WireCodec, EveryTruncationIsAnErrorNotACrash) {
  for (const Message& m : EveryMessage()) {
    std::vector<std::uint8_t> frame = Encode(m);
    // Starts at the empty frame and ends one byte short of the whole one, so every prefix except
    // the full frame is tried.
    for (std::size_t n = 0; n < frame.size(); ++n) {
      DecodeResult r = Decode(std::span(frame.data(), n));
      EXPECT_FALSE(Ok(r)) << MessageTypeName(TypeOf(m)) << " cut at " << n;
    }
  }
}

TEST(WireCodec, TrailingBytesAreRefused) {
  std::vector<std::uint8_t> frame = Encode(Ping{1});
  frame.push_back(0);
  DecodeResult r = Decode(frame);
  ASSERT_FALSE(Ok(r));
  EXPECT_NE(std::get<DecodeError>(r).reason.find("after the end"), std::string::npos);
}

// Covers the optional id at the end of three message types: present, absent, cut short, followed
// by a stray byte, and written out as 0.
TEST(WireCodec, RequestIdsTravelLastAndFramesWithoutThemReadAsNone) {
  struct Case {
    Message with_id;
    Message without_id;
  };
  const Case cases[] = {
      {JoinRandomRoom{9}, JoinRandomRoom{}},
      {CreateRoom{"harbour", 4, true, false, 0x01020304}, CreateRoom{"harbour", 4, true, false}},
      {Error{ErrorCode::kRoomExists, "taken", 77}, Error{ErrorCode::kRoomExists, "taken"}},
  };
  for (const Case& c : cases) {
    const char* name = MessageTypeName(TypeOf(c.with_id));
    std::vector<std::uint8_t> with = Encode(c.with_id);
    std::vector<std::uint8_t> without = Encode(c.without_id);
    // The id is four bytes at the very end; an id of 0 is left out, as older peers write it.
    ASSERT_EQ(with.size(), without.size() + 4) << name;
    // The frame with an id begins with the frame without one, so the id changes nothing before it.
    EXPECT_TRUE(std::equal(without.begin(), without.end(), with.begin())) << name;
    EXPECT_EQ(std::get<Message>(Decode(with)), c.with_id) << name;
    EXPECT_EQ(std::get<Message>(Decode(without)), c.without_id) << name;
    // A partial id is not read as an id but counted as stray bytes: cutting 1 leaves "3 bytes
    // after the end". Cutting all 4 is left out because that gives the valid frame without an id.
    for (std::size_t cut = 1; cut < 4; ++cut) {
      DecodeResult r = Decode(std::span(with.data(), with.size() - cut));
      ASSERT_FALSE(Ok(r)) << name << " " << cut;
      EXPECT_EQ(std::get<DecodeError>(r).reason, std::string(name) + ": " +
                                                     std::to_string(4 - cut) +
                                                     " bytes after the end of the message");
    }
    with.push_back(0);
    EXPECT_FALSE(Ok(Decode(with))) << name;
    // One encoding for each message: an id of 0 written out is refused.
    std::vector<std::uint8_t> zero = without;
    // Accepting this would give one message two encodings, the short one and this one.
    zero.insert(zero.end(), 4, 0);
    DecodeResult r = Decode(zero);
    ASSERT_FALSE(Ok(r)) << name;
    EXPECT_EQ(std::get<DecodeError>(r).reason,
              std::string(name) + ": request id 0 is left out, not written");
  }
}

// Gives "decoded" for a frame that was accepted, so a test looking for a refusal fails with a
// readable text and not with an exception from std::get.
std::string ReasonOf(const std::vector<std::uint8_t>& frame, const DecodeLimits& limits = {}) {
  DecodeResult r = Decode(frame, limits);
  return Ok(r) ? std::string("decoded") : std::get<DecodeError>(r).reason;
}

// Each frame is written by hand and is valid up to the one fault it is named for, so the reason
// found belongs to that fault. A new field in one of these messages has to be added here too, or a
// different error would come first.
TEST(WireCodec, BadFramesAreNamedInTheError) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> frame;
    const char* reason_part;
  };
  // Announces a string of 4294967295 bytes and then ends.
  ByteWriter huge_string;
  huge_string.U8(static_cast<std::uint8_t>(MessageType::kRandomJoinFailed));
  huge_string.U32(0xffffffffu);
  ByteWriter long_name;
  long_name.U8(static_cast<std::uint8_t>(MessageType::kHello));
  long_name.U16(kProtocolVersion);
  long_name.String(std::string(kMaxNameBytes + 1, 'x'));
  long_name.String("n");
  // Writes the fields of a remote call in wire order, then a count of 1073741824 arguments with
  // none behind it. The item limit of 64 has to be what refuses it.
  ByteWriter many_args;
  many_args.U8(static_cast<std::uint8_t>(MessageType::kRemoteCall));
  many_args.I32(1);
  many_args.String("m");
  many_args.U8(0);
  many_args.I32(0);
  many_args.Bool(false);
  many_args.F64(0);
  many_args.I32(0);
  many_args.U32(1u << 30);
  // One argument with tag 99. The last byte brings the argument to the two bytes that the smallest
  // value takes, so the count fits the frame and the tag itself is what gets refused.
  ByteWriter bad_tag;
  bad_tag.U8(static_cast<std::uint8_t>(MessageType::kRemoteCall));
  bad_tag.I32(1);
  bad_tag.String("m");
  bad_tag.U8(0);
  bad_tag.I32(0);
  bad_tag.Bool(false);
  bad_tag.F64(0);
  bad_tag.I32(0);
  bad_tag.U32(1);
  bad_tag.U8(99);
  bad_tag.U8(0);
  // Ends right after the call target, so the 7 has to be refused as it is read, before the missing
  // fields are noticed.
  ByteWriter bad_target;
  bad_target.U8(static_cast<std::uint8_t>(MessageType::kRemoteCall));
  bad_target.I32(1);
  bad_target.String("m");
  bad_target.U8(7);
  ByteWriter bad_bool;
  bad_bool.U8(static_cast<std::uint8_t>(MessageType::kMasterRequestResult));
  bad_bool.I32(1);
  bad_bool.U8(2);
  // 4000 four-byte integers would need 16000 bytes, and none follow the count.
  ByteWriter huge_array;
  huge_array.U8(static_cast<std::uint8_t>(MessageType::kRemoteCall));
  huge_array.I32(1);
  huge_array.String("m");
  huge_array.U8(0);
  huge_array.I32(0);
  huge_array.Bool(false);
  huge_array.F64(0);
  huge_array.I32(0);
  huge_array.U32(1);
  huge_array.U8(static_cast<std::uint8_t>(ValueType::kIntArray));
  huge_array.U32(4000);  // within the item limit, but the frame has no room for them
  Case cases[] = {
      {"empty", {}, "empty frame"},
      {"unknown type", {200}, "unknown message type 200"},
      {"string longer than the frame", huge_string.Take(), "longer than"},
      {"name over the name limit", long_name.Take(), "version string is longer"},
      {"too many arguments", many_args.Take(), "more than 64 items"},
      {"unknown value tag", bad_tag.Take(), "unknown value type 99"},
      {"unknown call target", bad_target.Take(), "unknown call target 7"},
      {"bool that is 2", bad_bool.Take(), "neither 0 nor 1"},
      {"array count beyond the frame", huge_array.Take(), "larger than the frame"},
  };
  for (const Case& c : cases) {
    EXPECT_NE(ReasonOf(c.frame).find(c.reason_part), std::string::npos)
        << c.what << ": " << ReasonOf(c.frame);
  }
}

// The frame is well formed, with 1 type byte, 4 length bytes and 64 characters, 69 in all. Only
// its size against the limit of 16 can be the reason.
TEST(WireCodec, FrameOverTheLimitIsRefusedBeforeDecoding) {
  DecodeLimits limits;
  limits.max_frame_bytes = 16;
  std::vector<std::uint8_t> frame = Encode(RandomJoinFailed{std::string(64, 'x')});
  EXPECT_NE(ReasonOf(frame, limits).find("over the limit of 16"), std::string::npos);
}

TEST(WireCodec, ObjectWithoutViewsIsRefused) {
  CreateObject m;
  // Encode writes the zero as it is. The refusal comes from the decoder.
  m.view_count = 0;
  EXPECT_NE(ReasonOf(Encode(m)).find("no view"), std::string::npos);
}

TEST(WireCodec, SpecialFloatsTravelBitExact) {
  RemoteCall m;
  m.args = {Value{std::numeric_limits<float>::infinity()}, Value{-0.0f},
            Value{std::numeric_limits<double>::denorm_min()}};
  DecodeResult r = Decode(Encode(m));
  ASSERT_TRUE(Ok(r));
  const auto& args = std::get<RemoteCall>(std::get<Message>(r)).args;
  // -0.0f == 0.0f holds, so comparing values would miss a lost sign. The sign bit has to be looked
  // at directly.
  EXPECT_TRUE(std::signbit(std::get<float>(args[1])));
  EXPECT_EQ(std::get<double>(args[2]), std::numeric_limits<double>::denorm_min());
}

}  // namespace
}  // namespace bs::net::wire
