/*
 * Makes the user name and password of a new account from a random source handed in by the caller,
 * so a fixed filler gives repeatable results.
 */
#include "game/accounts/account_identity.h"

#include <array>
#include <stdexcept>

#include "platform/crypto/secure_random.h"

namespace bs {

SecureRandomFill DeviceSecureRandom() {
  return [](std::span<std::uint8_t> bytes) {
    // Throws rather than returning, because the callers' buffers start as zeros and would
    // otherwise be used unfilled.
    if (!crypto::SecureRandomBytes(bytes)) throw std::runtime_error("no random source");
  };
}

std::string NewAccountUserName(const SecureRandomFill& random) {
  std::array<std::uint8_t, 16> bytes{};
  random(bytes);
  // Only the high four bits are replaced: 0xA7 becomes 0x47, so the third group of the text starts
  // with 4.
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0f) | 0x40);  // version 4
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    text += kHex[bytes[i] >> 4];
    text += kHex[bytes[i] & 0x0f];
  }
  return text;
}

std::string NewAccountPassword(const SecureRandomFill& random) {
  static constexpr std::string_view kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  constexpr std::size_t kLength = 24;
  // 62 * 4 = 248: bytes at or above it are drawn again, so every character is equally likely.
  constexpr std::uint8_t kLimit = static_cast<std::uint8_t>(kAlphabet.size() * 4);
  std::string password;
  while (password.size() < kLength) {
    std::array<std::uint8_t, 32> bytes{};
    random(bytes);
    for (std::uint8_t byte : bytes) {
      // For example, 247 % 62 is 61, the last character, while 248 is skipped. Bytes left over
      // once 24 characters are found are ignored.
      if (byte >= kLimit || password.size() == kLength) continue;
      password += kAlphabet[byte % kAlphabet.size()];
    }
  }
  return password;
}

}  // namespace bs
