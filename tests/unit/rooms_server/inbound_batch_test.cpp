/*
 * Checks that InboundBatch plays back what was added to it: messages, ends and drops, in order and
 * with their bytes intact. Each test fills a batch through the Add methods, then has ForEach call
 * a Recorder, which turns each event into a line of text. Comparing the lines checks kind,
 * connection, content and order at once.
 */
#include "net/rooms/server/inbound_batch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace bs::net::rooms {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes down what the room thread would be told, one line per event.
struct Recorder {
  std::vector<std::string> lines;

  // The span only views the frame, so its bytes are copied into the line.
  void Message(ConnectionId id, std::span<const std::uint8_t> frame) {
    lines.push_back("message " + std::to_string(id) + ":" +
                    std::string(frame.begin(), frame.end()));
  }
  void Ended(ConnectionId id) { lines.push_back("ended " + std::to_string(id)); }
  void Drop(ConnectionId id, wire::ErrorCode code, const std::string& reason) {
    lines.push_back("drop " + std::to_string(id) + " " + std::to_string(static_cast<int>(code)) +
                    " " + reason);
  }
};

Bytes Text(const std::string& s) {
  return Bytes(s.begin(), s.end());
}

// Events of connections 7 and 8 are interleaved to show that order holds across connections, not
// just within one. The empty message is an event of its own and must come out as "message 7:".
TEST(InboundBatch, HandsOverMessagesEndsAndDropsInTheOrderTheyHappened) {
  InboundBatch batch;
  EXPECT_TRUE(batch.empty());
  batch.AddMessage(7, Text("hello"));
  batch.AddMessage(8, Text("join"));
  batch.AddDrop(8, wire::ErrorCode::kSlowReader, "the client does not read what it is sent");
  batch.AddMessage(7, Text(""));
  batch.AddMessage(7, Text("call"));
  batch.AddEnded(7);
  EXPECT_EQ(batch.size(), 6u);

  Recorder recorder;
  batch.ForEach(recorder);
  EXPECT_EQ(recorder.lines,
            (std::vector<std::string>{
                "message 7:hello", "message 8:join",
                "drop 8 " + std::to_string(static_cast<int>(wire::ErrorCode::kSlowReader)) +
                    " the client does not read what it is sent",
                "message 7:", "message 7:call", "ended 7"}));
}

// Lengths cycle through 0 to 36, which adds up to 3435 bytes over 200 messages, with empty ones in
// between. Message 40, for example, is 40 % 37 = 3 letters of 'a' + 14, so its line reads "message
// 40:ooo".
TEST(InboundBatch, KeepsEachMessagesBytesWhenLaterOnesGrowTheBuffer) {
  InboundBatch batch;
  std::vector<std::string> sent;
  for (int i = 0; i < 200; ++i) {
    sent.push_back(std::string(static_cast<std::size_t>(i % 37), static_cast<char>('a' + i % 26)));
    batch.AddMessage(static_cast<ConnectionId>(i), Text(sent.back()));
  }
  Recorder recorder;
  batch.ForEach(recorder);
  // Must stop the test on a mismatch, because the loop indexes both lists by the same i.
  ASSERT_EQ(recorder.lines.size(), sent.size());
  for (std::size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(recorder.lines[i], "message " + std::to_string(i) + ":" + sent[i]);
  }
}

}  // namespace
}  // namespace bs::net::rooms
