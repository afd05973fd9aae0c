/*
 * Encrypts and decrypts text by way of bytes: Encrypt runs the cipher and then Base64, Decrypt
 * undoes them in reverse order, and a failed step ends the chain with nullopt. Both directions
 * share Transform and differ only in the CipherTransform passed to it.
 */
#include "game/data/crypt.h"

namespace bs {

using crypto::CipherTransform;

// Both transforms take the same key and iv; otherwise Decrypt could not read what Encrypt wrote.
Crypt::Crypt(const SecurePrefsConfig& config)
    : encryptor_(CipherTransform::Direction::kEncrypt, config.key, config.iv),
      decryptor_(CipherTransform::Direction::kDecrypt, config.key, config.iv) {}

std::optional<std::string> Crypt::Encrypt(std::string_view text) const {
  const std::optional<crypto::Bytes> cipher = Encrypt(crypto::ToBytes(text));
  if (!cipher) return std::nullopt;
  return crypto::Base64Encode(*cipher);
}

std::optional<std::string> Crypt::Decrypt(std::string_view base64_text) const {
  const std::optional<crypto::Bytes> cipher = crypto::Base64Decode(base64_text);
  if (!cipher) return std::nullopt;
  const std::optional<crypto::Bytes> plain = Decrypt(*cipher);
  if (!plain) return std::nullopt;
  return crypto::ToText(*plain);
}

std::optional<crypto::Bytes> Crypt::Encrypt(std::span<const std::uint8_t> bytes) const {
  return Transform(bytes, encryptor_);
}

std::optional<crypto::Bytes> Crypt::Decrypt(std::span<const std::uint8_t> bytes) const {
  return Transform(bytes, decryptor_);
}

std::optional<crypto::Bytes> Crypt::Transform(std::span<const std::uint8_t> bytes,
                                              const CipherTransform& transform) {
  return transform.Run(bytes);
}

std::string Crypt::GenerateMD5(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string digits;
  digits.reserve(32);
  for (const std::uint8_t byte : crypto::Md5(crypto::ToBytes(text))) {
    // The high half of the byte comes first, so 0xA7 gives "A7"; sixteen bytes fill the 32
    // reserved digits.
    digits.push_back(kHex[byte >> 4]);
    digits.push_back(kHex[byte & 0x0f]);
  }
  return digits;
}

}  // namespace bs
