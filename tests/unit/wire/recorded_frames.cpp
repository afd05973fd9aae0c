/*
 * Turns a list of recorded frames into one flat run of bytes and back. Writing appends the records
 * in list order; reading walks the bytes once with a cursor and drops the whole result at the
 * first record that does not fit. Both directions branch on the kind in the same way, because only
 * a broken record carries a second chunk.
 */
#include "tests/unit/wire/recorded_frames.h"

#include <cstddef>

namespace bs::net::wire {
namespace {

void PutU32(std::vector<std::uint8_t>& out, std::size_t n) {
  // Low byte first: a length of 300 goes out as 44, 1, 0, 0.
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(n >> shift));
}

void PutBytes(std::vector<std::uint8_t>& out, const auto& bytes) {
  PutU32(out, bytes.size());
  out.insert(out.end(), bytes.begin(), bytes.end());
}

class Cursor {
 public:
  explicit Cursor(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
  bool done() const { return pos_ == bytes_.size(); }

  std::optional<std::uint8_t> U8() {
    if (pos_ == bytes_.size()) return std::nullopt;
    return bytes_[pos_++];
  }

  template <class Bytes>
  std::optional<Bytes> Chunk() {
    if (bytes_.size() - pos_ < 4) return std::nullopt;
    std::size_t n = 0;
    // Starts at the highest byte, so 44, 1, 0, 0 gives 1, then 1 * 256 + 44 = 300.
    for (int i = 3; i >= 0; --i) n = (n << 8) | bytes_[pos_ + i];
    pos_ += 4;
    // Comparing with the bytes left, rather than adding n to pos_, keeps a huge length from
    // wrapping round.
    if (bytes_.size() - pos_ < n) return std::nullopt;
    Bytes chunk(bytes_.begin() + static_cast<std::ptrdiff_t>(pos_),
                bytes_.begin() + static_cast<std::ptrdiff_t>(pos_ + n));
    pos_ += n;
    return chunk;
  }

 private:
  // Only a reference, so the bytes must outlive the cursor.
  const std::vector<std::uint8_t>& bytes_;
  std::size_t pos_ = 0;
};

}  // namespace

std::vector<std::uint8_t> WriteRecordedFrames(const std::vector<RecordedFrame>& frames) {
  std::vector<std::uint8_t> out;
  for (const RecordedFrame& f : frames) {
    out.push_back(static_cast<std::uint8_t>(f.kind));
    PutBytes(out, f.frame);
    if (f.kind == RecordedFrame::Kind::kBroken) PutBytes(out, f.reason);
  }
  return out;
}

std::optional<std::vector<RecordedFrame>> ReadRecordedFrames(
    const std::vector<std::uint8_t>& file) {
  std::vector<RecordedFrame> frames;
  Cursor in(file);
  while (!in.done()) {
    std::optional<std::uint8_t> kind = in.U8();
    // The range must grow with the enum, or records of a new kind make the whole file unreadable.
    if (!kind || *kind < 1 || *kind > 4) return std::nullopt;
    RecordedFrame f;
    f.kind = static_cast<RecordedFrame::Kind>(*kind);
    auto frame = in.Chunk<std::vector<std::uint8_t>>();
    if (!frame) return std::nullopt;
    f.frame = std::move(*frame);
    if (f.kind == RecordedFrame::Kind::kBroken) {
      auto reason = in.Chunk<std::string>();
      if (!reason) return std::nullopt;
      f.reason = std::move(*reason);
    }
    frames.push_back(std::move(f));
  }
  return frames;
}

}  // namespace bs::net::wire
