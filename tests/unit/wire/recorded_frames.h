#pragma once
// The recorded frames file beside this test: frames that the codec of an earlier build wrote
// and the reasons its decoder gave for broken ones. Later builds must read every frame to the
// same message, write it back byte for byte, and refuse every broken one for the same reason.
//
// Layout: records until the end of the file, each a u8 kind, a u32 length and that many frame
// bytes; a broken frame's record goes on with a u32 length and the decoder's reason text. All
// numbers little-endian.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bs::net::wire {

struct RecordedFrame {
  enum class Kind : std::uint8_t {
    kFromClient = 1,   // a client sent it to the room service in a scripted room session
    kFromServer = 2,   // the room service sent it in that session
    kEdgeMessage = 3,  // one of EdgeMessages(), in their order
    kBroken = 4,       // a damaged frame and the reason the decoder refused it
  };
  Kind kind = Kind::kEdgeMessage;
  std::vector<std::uint8_t> frame;
  std::string reason;  // kBroken only
  friend bool operator==(const RecordedFrame&, const RecordedFrame&) = default;
};

std::vector<std::uint8_t> WriteRecordedFrames(const std::vector<RecordedFrame>& frames);
// Nothing when the bytes are not a whole, well-formed recording.
std::optional<std::vector<RecordedFrame>> ReadRecordedFrames(const std::vector<std::uint8_t>& file);

}  // namespace bs::net::wire
