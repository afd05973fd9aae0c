#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "game/data/secure_prefs_config.h"
#include "platform/crypto/crypto.h"

namespace bs {

// The cipher and digest behind the scrambled preferences. Made for one scrambling or
// unscrambling: it holds an AES-256-CBC encryptor and decryptor built from the World's key pair.
// Every failure is an empty result, never an exception.
class Crypt {
 public:
  Crypt() : Crypt(SecurePrefsConfig{}) {}
  explicit Crypt(const SecurePrefsConfig& config);

  // Base64 of the cipher text of the text's UTF-8 bytes.
  std::optional<std::string> Encrypt(std::string_view text) const;
  // The plain text of Base64 cipher text; nothing when it is not Base64 or does not decrypt.
  std::optional<std::string> Decrypt(std::string_view base64_text) const;
  std::optional<crypto::Bytes> Encrypt(std::span<const std::uint8_t> bytes) const;
  std::optional<crypto::Bytes> Decrypt(std::span<const std::uint8_t> bytes) const;

  // The bytes written through the transform in one piece, with the final block flushed.
  static std::optional<crypto::Bytes> Transform(std::span<const std::uint8_t> bytes,
                                                const crypto::CipherTransform& transform);
  // MD5 of the UTF-8 bytes as 32 uppercase hexadecimal digits, in byte order.
  static std::string GenerateMD5(std::string_view text);

 private:
  crypto::CipherTransform encryptor_;
  crypto::CipherTransform decryptor_;
};

}  // namespace bs
