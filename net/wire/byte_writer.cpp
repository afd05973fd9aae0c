/*
 * Appends length-prefixed strings; an empty one is just four zero bytes.
 */
#include "net/wire/byte_writer.h"

namespace bs::net::wire {

void ByteWriter::String(std::string_view v) {
  U32(static_cast<std::uint32_t>(v.size()));
  bytes_.insert(bytes_.end(), v.begin(), v.end());
}

}  // namespace bs::net::wire
