/*
 * Fills a span from OpenSSL's generator in chunks that fit the int length RAND_bytes takes; an
 * empty span succeeds without a call.
 */
#include <openssl/rand.h>

#include <limits>

#include "platform/crypto/secure_random.h"

namespace bs::crypto {

bool SecureRandomBytes(std::span<std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const std::size_t chunk = std::min<std::size_t>(
        bytes.size(), static_cast<std::size_t>(std::numeric_limits<int>::max()));
    if (RAND_bytes(bytes.data(), static_cast<int>(chunk)) != 1) return false;
    bytes = bytes.subspan(chunk);
  }
  return true;
}

}  // namespace bs::crypto
