#include <unistd.h>

#include <algorithm>

#include "platform/crypto/secure_random.h"

namespace bs::crypto {

// Emscripten's getentropy reads the browser's crypto.getRandomValues, 256 bytes at a time.
bool SecureRandomBytes(std::span<std::uint8_t> bytes) {
  constexpr std::size_t kLargestCall = 256;
  while (!bytes.empty()) {
    const std::size_t chunk = std::min(bytes.size(), kLargestCall);
    if (::getentropy(bytes.data(), chunk) != 0) return false;
    bytes = bytes.subspan(chunk);
  }
  return true;
}

}  // namespace bs::crypto
