// The frames an earlier build of the codec recorded (recorded_frames.bin, written by
// wire_frames_recorder) still read, write and fail exactly as they did then.

#include "tests/unit/wire/recorded_frames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <set>

#include "net/wire/codec.h"
#include "tests/unit/wire/edge_messages.h"

namespace bs::net::wire {
namespace {

using Kind = RecordedFrame::Kind;

// Loads the file on the first call and keeps the list for the rest of the run, so pointers into it
// stay valid. A file that cannot be opened or parsed gives an empty list, which the size checks in
// the tests turn into failures.
const std::vector<RecordedFrame>& Recorded() {
  static const std::vector<RecordedFrame> frames = [] {
    std::ifstream in(BROADSIDE_RECORDED_FRAMES, std::ios::binary);
    std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>()};
    return ReadRecordedFrames(file).value_or(std::vector<RecordedFrame>{});
  }();
  return frames;
}

// Keeps the order of the file, which the edge message test needs to pair frames with messages by
// index.
std::vector<const RecordedFrame*> OfKind(std::initializer_list<Kind> kinds) {
  std::vector<const RecordedFrame*> out;
  for (const RecordedFrame& f : Recorded()) {
    if (std::find(kinds.begin(), kinds.end(), f.kind) != kinds.end()) out.push_back(&f);
  }
  return out;
}

std::string Show(const std::vector<std::uint8_t>& frame) {
  std::string s;
  // Prints at most the first 48 bytes, so a long frame does not flood the failure message.
  for (std::size_t i = 0; i < frame.size() && i < 48; ++i) s += std::to_string(frame[i]) + " ";
  return s;
}

TEST(RecordedFrames, HoldEveryMessageFromBothSidesAndEveryValueType) {
  std::set<Kind> kinds;
  // The kind is part of the key because a remote call travels both ways: one seen from a client
  // must not count as one sent by the server.
  std::set<std::pair<Kind, MessageType>> sent;
  std::set<ValueType> values;
  for (const RecordedFrame& f : Recorded()) {
    kinds.insert(f.kind);
    // The kind is already counted above; a broken frame has no message to take a type from.
    if (f.kind == Kind::kBroken) continue;
    DecodeResult r = Decode(f.frame);
    if (!Ok(r)) continue;
    const Message& m = std::get<Message>(r);
    sent.insert({f.kind, TypeOf(m)});
    if (const auto* call = std::get_if<RemoteCall>(&m)) {
      for (const Value& v : call->args) values.insert(TypeOf(v));
    }
  }
  EXPECT_EQ(kinds.size(), 4u);
  for (const Message& m : EdgeMessages()) {
    EXPECT_TRUE(sent.count({Kind::kEdgeMessage, TypeOf(m)})) << MessageTypeName(TypeOf(m));
  }
  for (MessageType t : {MessageType::kHello, MessageType::kJoinRandomRoom, MessageType::kCreateRoom,
                        MessageType::kLeaveRoom, MessageType::kRequestMaster,
                        MessageType::kCloseRoom, MessageType::kCreateObject,
                        MessageType::kRemoveObject, MessageType::kPing, MessageType::kRemoteCall}) {
    EXPECT_TRUE(sent.count({Kind::kFromClient, t})) << MessageTypeName(t);
  }
  for (MessageType t :
       {MessageType::kRemoteCall, MessageType::kLobbyJoined, MessageType::kRandomJoinFailed,
        MessageType::kRoomJoined, MessageType::kPlayerJoined, MessageType::kPlayerLeft,
        MessageType::kMasterChanged, MessageType::kMasterRequestResult, MessageType::kObjectCreated,
        MessageType::kObjectRemoved, MessageType::kPong, MessageType::kError,
        MessageType::kUserLimitReached}) {
    EXPECT_TRUE(sent.count({Kind::kFromServer, t})) << MessageTypeName(t);
  }
  // Compares the distinct argument types seen with the number of alternatives in Value, so a new
  // alternative fails here until a recording carries it.
  EXPECT_EQ(values.size(), std::variant_size_v<Value>);
}

TEST(RecordedFrames, EveryFrameDecodesAndEncodesBackByteForByte) {
  std::vector<const RecordedFrame*> good =
      OfKind({Kind::kFromClient, Kind::kFromServer, Kind::kEdgeMessage});
  // Without a lower bound, an empty recording would run the loop zero times and check no frame at
  // all.
  ASSERT_GT(good.size(), 100u);
  std::size_t refused = 0;
  for (const RecordedFrame* f : good) {
    DecodeResult r = Decode(f->frame);
    if (!Ok(r)) {
      // Only the session's one deliberately cut frame is refused.
      ++refused;
      EXPECT_EQ(f->kind, Kind::kFromClient) << Show(f->frame);
      continue;
    }
    // Compares bytes rather than messages, so a change made to the encoder and decoder together
    // still shows up.
    EXPECT_EQ(Encode(std::get<Message>(r)), f->frame) << Show(f->frame);
  }
  // The kind check in the loop would let any number of client frames be refused; the exact count
  // closes that gap.
  EXPECT_EQ(refused, 1u);
}

TEST(RecordedFrames, EdgeMessagesEncodeToTheRecordedBytes) {
  std::vector<const RecordedFrame*> recorded = OfKind({Kind::kEdgeMessage});
  std::vector<Message> messages = EdgeMessages();
  // Must stop the test on a mismatch, since the loop uses one index for both lists.
  ASSERT_EQ(recorded.size(), messages.size());
  for (std::size_t i = 0; i < messages.size(); ++i) {
    EXPECT_EQ(Encode(messages[i]), recorded[i]->frame)
        << i << ": " << MessageTypeName(TypeOf(messages[i]));
  }
}

TEST(RecordedFrames, DamagedFramesAreRefusedForTheRecordedReason) {
  std::vector<const RecordedFrame*> broken = OfKind({Kind::kBroken});
  ASSERT_GT(broken.size(), 20u);
  for (const RecordedFrame* f : broken) {
    DecodeResult r = Decode(f->frame);
    // Asserts rather than expects, because std::get below throws if the frame decoded after all.
    ASSERT_FALSE(Ok(r)) << f->reason;
    // The whole text is compared, numbers included, so even rewording a decoder reason fails here.
    EXPECT_EQ(std::get<DecodeError>(r).reason, f->reason) << Show(f->frame);
  }
}

}  // namespace
}  // namespace bs::net::wire
