/*
 * Turns a message into a frame and back: one type byte, then the body its field table describes.
 * Encode picks the body by the alternative the variant holds, Decode by a table built at compile
 * time from the same alternatives. A refused frame comes back as a DecodeError with its reason,
 * not as an exception.
 */
#include "net/wire/codec.h"

#include <array>
#include <utility>

#include "net/wire/byte_reader.h"
#include "net/wire/byte_writer.h"
#include "net/wire/field_decoder.h"
#include "net/wire/field_encoder.h"

namespace bs::net::wire {
namespace {

using BodyDecoder = Message (*)(ByteReader&, const DecodeLimits&);

template <class M>
Message DecodeBody(ByteReader& r, const DecodeLimits& limits) {
  return Read<M>(r, limits);
}

// The body decoder for each type byte; none where no message has that byte.
template <std::size_t... I>
constexpr std::array<BodyDecoder, 256> BodyDecoders(std::index_sequence<I...>) {
  // Starts as all null pointers, which is how Decode recognises an unclaimed byte. Each kType must
  // be distinct, as a repeated one would replace the earlier entry.
  std::array<BodyDecoder, 256> decoders{};
  ((decoders[static_cast<std::uint8_t>(std::variant_alternative_t<I, Message>::kType)] =
        &DecodeBody<std::variant_alternative_t<I, Message>>),
   ...);
  return decoders;
}

constexpr std::array<BodyDecoder, 256> kBodyDecoders =
    BodyDecoders(std::make_index_sequence<std::variant_size_v<Message>>{});

}  // namespace

std::vector<std::uint8_t> Encode(const Message& message) {
  ByteWriter w;
  std::visit(
      [&](const auto& m) {
        w.U8(static_cast<std::uint8_t>(m.kType));
        Put(w, m);
      },
      message);
  return w.Take();
}

DecodeResult Decode(std::span<const std::uint8_t> frame, const DecodeLimits& limits) {
  if (frame.empty()) return DecodeError{"empty frame"};
  if (frame.size() > limits.max_frame_bytes) {
    return DecodeError{"frame of " + std::to_string(frame.size()) + " bytes is over the limit of " +
                       std::to_string(limits.max_frame_bytes)};
  }
  ByteReader r(frame);
  std::uint8_t type_byte = r.U8();
  auto type = static_cast<MessageType>(type_byte);
  // The table has 256 entries, so any byte is a valid index.
  BodyDecoder decode = kBodyDecoders[type_byte];
  if (decode == nullptr) {
    return DecodeError{std::string(MessageTypeName(type)) + ": unknown message type " +
                       std::to_string(type_byte)};
  }
  Message message = decode(r, limits);
  // This has to be tested as well as the leftover bytes: a failed reader has moved to the end, so
  // remaining() is 0 and a half-read message would pass.
  if (!r.ok()) return DecodeError{std::string(MessageTypeName(type)) + ": " + r.error()};
  if (r.remaining() != 0) {
    return DecodeError{std::string(MessageTypeName(type)) + ": " + std::to_string(r.remaining()) +
                       " bytes after the end of the message"};
  }
  return message;
}

}  // namespace bs::net::wire
