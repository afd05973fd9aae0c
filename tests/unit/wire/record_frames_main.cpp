// Writes the recorded frames file: a scripted room session through the room core (every frame
// each side sent), the edge messages, and damaged copies of all of them with the reasons the
// decoder gives. Run it only to record anew, when the frame layout itself changes:
//
//   wire_frames_recorder tests/unit/wire/recorded_frames.bin

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "net/rooms/room_core.h"
#include "net/wire/codec.h"
#include "tests/unit/wire/edge_messages.h"
#include "tests/unit/wire/recorded_frames.h"

namespace bs::net::wire {
namespace {

using Kind = RecordedFrame::Kind;

class RecordingSink : public rooms::Sink {
 public:
  explicit RecordingSink(std::vector<RecordedFrame>& out) : out_(out) {}
  void Send(rooms::ConnectionId, std::vector<std::uint8_t> frame) override {
    out_.push_back({Kind::kFromServer, std::move(frame), {}});
  }
  void Close(rooms::ConnectionId, ErrorCode, const std::string&) override {}

 private:
  std::vector<RecordedFrame>& out_;
};

// Three players meet, build, talk, hand the master role around and leave; a fourth finds the
// server full and a fifth sends a frame that does not decode.
std::vector<RecordedFrame> RoomSession() {
  std::vector<RecordedFrame> out;
  RecordingSink sink(out);
  rooms::ManualClock clock(100);
  rooms::RoomSettings settings;
  settings.max_users = 3;
  rooms::RoomCore core(settings, clock, sink);
  auto send_frame = [&](rooms::ConnectionId id, std::vector<std::uint8_t> frame) {
    out.push_back({Kind::kFromClient, frame, {}});
    core.OnMessage(id, frame);
    clock.Advance(0.25);
  };
  auto send = [&](rooms::ConnectionId id, const Message& m) { send_frame(id, Encode(m)); };
  for (rooms::ConnectionId id = 1; id <= 5; ++id) core.OnConnected(id);

  send(1, Hello{kProtocolVersion, "RezuDid2.2", "Ana"});
  send(1, JoinRandomRoom{});
  send(1, CreateRoom{"", 10, true, true});
  send(1, CreateObject{1, "Etruscan", {0, -100, 0}, {0, 0, 0, 1}, 0, false, 1});
  send(1, CreateObject{2, "AI_nina", {100, -100, 0}, {0, 0.7071f, 0, 0.7071f}, 0, true, 1});
  send(2, Hello{kProtocolVersion, "RezuDid2.2", "Bo"});
  send(2, JoinRandomRoom{});
  send(2, CreateObject{1, "Etruscan", {0, -200, 0}, {0, 0, 0, 1}, 0, false, 1});
  send(1, RemoteCall{1000,
                     "startShipRotation",
                     CallTarget::kOthers,
                     0,
                     true,
                     clock.Now() - 0.05,
                     0,
                     {Vec3{1, 0, 2}, Quat{0, 0.3f, 0, 0.95f}, Vec3{0, 0, 1}, Vec3{1, 0, 0}}});
  send(2, RemoteCall{1,
                     "sincTeams",
                     CallTarget::kAllViaServer,
                     0,
                     true,
                     clock.Now() + 60,
                     0,
                     {std::vector<std::int32_t>{1, 2}, std::vector<std::int32_t>{}}});
  send(2, RemoteCall{1,
                     "sendChatMsg",
                     CallTarget::kPlayer,
                     1,
                     false,
                     clock.Now(),
                     0,
                     {std::string("Bo"), std::string("ahoy"), true, 2.5, 1.5f, std::int32_t{9}}});
  send(2, Ping{12.5});
  send(2, RemoveObject{1000});
  send(2, RequestMaster{2});
  send(2, CloseRoom{});
  send(1, RequestMaster{1});
  send(1, RemoveObject{1001});
  send(3, Hello{kProtocolVersion, "RezuDid2.2", "Cy"});
  send(3, JoinRandomRoom{});
  send(3, CreateRoom{"harbour", 2, false, false});
  send(2, LeaveRoom{});
  send(1, LeaveRoom{});
  send(4, Hello{kProtocolVersion, "RezuDid2.2", "Di"});
  std::vector<std::uint8_t> cut = Encode(Ping{1});
  cut.pop_back();
  send_frame(3, cut);
  return out;
}

// A reason with its numbers taken out: "ping: 3 bytes after the end" and "ping: 5 bytes after
// the end" are the same failure.
std::string Failure(const std::string& reason) {
  std::string out;
  for (char c : reason) {
    if (c < '0' || c > '9') {
      out += c;
    } else if (out.empty() || out.back() != '#') {
      out += '#';
    }
  }
  return out;
}

// Each frame cut short at every length, each byte replaced by a few telling values, and one
// byte too many. Of the frames that fail in the same way, the shortest is kept.
std::vector<RecordedFrame> Damaged(const std::vector<RecordedFrame>& good) {
  std::vector<RecordedFrame> out;
  std::map<std::string, std::size_t> by_failure;
  auto keep = [&](std::vector<std::uint8_t> frame) {
    DecodeResult r = Decode(frame);
    if (Ok(r)) return;
    std::string reason = std::get<DecodeError>(r).reason;
    auto [it, added] = by_failure.emplace(Failure(reason), out.size());
    if (added) {
      out.push_back({Kind::kBroken, std::move(frame), std::move(reason)});
    } else if (frame.size() < out[it->second].frame.size()) {
      out[it->second] = {Kind::kBroken, std::move(frame), std::move(reason)};
    }
  };
  for (const RecordedFrame& g : good) {
    if (!Ok(Decode(g.frame))) continue;
    for (std::size_t n = 0; n < g.frame.size(); ++n) {
      keep(std::vector<std::uint8_t>(g.frame.begin(), g.frame.begin() + n));
    }
    for (std::size_t i = 0; i < g.frame.size(); ++i) {
      for (std::uint8_t b : {0x00, 0x01, 0x02, 0x09, 0x7f, 0x80, 0xff}) {
        std::vector<std::uint8_t> frame = g.frame;
        frame[i] = b;
        keep(std::move(frame));
      }
    }
    std::vector<std::uint8_t> longer = g.frame;
    longer.push_back(0);
    keep(std::move(longer));
  }
  return out;
}

}  // namespace
}  // namespace bs::net::wire

int main(int argc, char** argv) {
  using namespace bs::net::wire;
  if (argc != 2) {
    std::fprintf(stderr, "usage: wire_frames_recorder FILE\n");
    return 2;
  }
  std::vector<RecordedFrame> frames = RoomSession();
  for (const Message& m : EdgeMessages()) {
    frames.push_back({RecordedFrame::Kind::kEdgeMessage, Encode(m), {}});
  }
  std::vector<RecordedFrame> damaged = Damaged(frames);
  frames.insert(frames.end(), damaged.begin(), damaged.end());
  std::vector<std::uint8_t> file = WriteRecordedFrames(frames);
  std::ofstream out(argv[1], std::ios::binary);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  std::printf("%zu frames, %zu of them damaged, %zu bytes\n", frames.size(), damaged.size(),
              file.size());
  return 0;
}
