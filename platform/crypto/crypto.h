#pragma once

// Cipher, digest and encoding primitives under the scrambled preferences. The native build
// implements them on OpenSSL; a web build links its own implementation of this same header.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace bs::crypto {

using Bytes = std::vector<std::uint8_t>;
using Aes256Key = std::array<std::uint8_t, 32>;
using AesIv = std::array<std::uint8_t, 16>;
using Md5Digest = std::array<std::uint8_t, 16>;

// Bytes of a text, unchanged (our texts are UTF-8 already).
Bytes ToBytes(std::string_view text);
std::string ToText(std::span<const std::uint8_t> bytes);

Md5Digest Md5(std::span<const std::uint8_t> data);

// Standard alphabet with '=' padding.
std::string Base64Encode(std::span<const std::uint8_t> data);
// Strict: the length must be a multiple of four, only alphabet characters, at most two '='
// and only at the end. Anything else is not Base64 and gives no bytes.
std::optional<Bytes> Base64Decode(std::string_view text);

// One direction of AES-256-CBC with PKCS#7 padding, made once from a key and an IV and usable
// for any number of messages: every Run starts afresh from the IV.
class CipherTransform {
 public:
  enum class Direction { kEncrypt, kDecrypt };

  CipherTransform(Direction direction, const Aes256Key& key, const AesIv& iv);
  ~CipherTransform();
  CipherTransform(CipherTransform&&) noexcept;
  CipherTransform& operator=(CipherTransform&&) noexcept;
  CipherTransform(const CipherTransform&) = delete;
  CipherTransform& operator=(const CipherTransform&) = delete;

  Direction direction() const { return direction_; }

  // Writes the whole input through the cipher and flushes the final block. Gives no bytes when
  // decrypting something that is not a whole number of blocks or whose padding is wrong.
  std::optional<Bytes> Run(std::span<const std::uint8_t> input) const;

 private:
  struct State;
  Direction direction_;
  std::unique_ptr<State> state_;
};

}  // namespace bs::crypto
