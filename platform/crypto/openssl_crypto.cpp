/*
 * Implements digest, Base64 and AES-256-CBC on OpenSSL's EVP calls. Decoding passes
 * StrictBase64Padding first, since EVP_DecodeBlock itself neither insists on that form nor says
 * how much padding it met. A CipherTransform keeps key, IV and one cipher context in its State,
 * and Run sets that context up again before it feeds data, so two Runs on one object must not
 * overlap, const or not.
 */
#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <limits>

#include "platform/crypto/base64_form.h"
#include "platform/crypto/crypto.h"

namespace bs::crypto {

Bytes ToBytes(std::string_view text) {
  return Bytes(text.begin(), text.end());
}

std::string ToText(std::span<const std::uint8_t> bytes) {
  return std::string(bytes.begin(), bytes.end());
}

Md5Digest Md5(std::span<const std::uint8_t> data) {
  Md5Digest digest{};
  unsigned int length = 0;
  EVP_Digest(data.data(), data.size(), digest.data(), &length, EVP_md5(), nullptr);
  return digest;
}

std::string Base64Encode(std::span<const std::uint8_t> data) {
  if (data.empty()) return {};
  // EVP_EncodeBlock also writes a closing NUL, hence the extra byte: 5 bytes need 4 * (7 / 3) + 1
  // = 9, and the returned 8 trims it off.
  std::string text(4 * ((data.size() + 2) / 3) + 1, '\0');
  const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), data.data(),
                                      static_cast<int>(data.size()));
  text.resize(static_cast<std::size_t>(written));
  return text;
}

std::optional<Bytes> Base64Decode(std::string_view text) {
  if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return std::nullopt;
  std::optional<std::size_t> strict = StrictBase64Padding(text);
  if (!strict) return std::nullopt;
  if (text.empty()) return Bytes{};
  const std::size_t padding = *strict;
  Bytes bytes(3 * (text.size() / 4));
  const int written =
      EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                      static_cast<int>(text.size()));
  if (written < 0 || static_cast<std::size_t>(written) != bytes.size()) return std::nullopt;
  // EVP_DecodeBlock counts padding as decoded zero bytes: "QQ==" yields 3, and dropping 2 leaves
  // the one real byte.
  bytes.resize(bytes.size() - padding);
  return bytes;
}

struct CipherTransform::State {
  Aes256Key key{};
  AesIv iv{};
  EVP_CIPHER_CTX* context = nullptr;

  ~State() {
    // OPENSSL_cleanse is not optimised away, as a plain fill just before the memory is freed could
    // be.
    OPENSSL_cleanse(key.data(), key.size());
    EVP_CIPHER_CTX_free(context);
  }
};

CipherTransform::CipherTransform(Direction direction, const Aes256Key& key, const AesIv& iv)
    : direction_(direction), state_(std::make_unique<State>()) {
  state_->key = key;
  state_->iv = iv;
  state_->context = EVP_CIPHER_CTX_new();
}

CipherTransform::~CipherTransform() = default;
CipherTransform::CipherTransform(CipherTransform&&) noexcept = default;
CipherTransform& CipherTransform::operator=(CipherTransform&&) noexcept = default;

std::optional<Bytes> CipherTransform::Run(std::span<const std::uint8_t> input) const {
  // A moved-from transform has no State, and a failed allocation leaves a null context; both give
  // no bytes.
  EVP_CIPHER_CTX* context = state_ ? state_->context : nullptr;
  if (context == nullptr) return std::nullopt;
  // The margin of 32 keeps the int lengths from overflowing once padding is added.
  if (input.size() > static_cast<std::size_t>(std::numeric_limits<int>::max() - 32)) {
    return std::nullopt;
  }
  const int encrypt = direction_ == Direction::kEncrypt ? 1 : 0;
  if (EVP_CipherInit_ex(context, EVP_aes_256_cbc(), nullptr, state_->key.data(), state_->iv.data(),
                        encrypt) != 1) {
    return std::nullopt;
  }
  // Padding adds 1 to 16 bytes: 16 bytes in become 32 out, 15 become 16.
  Bytes output(input.size() + 16);
  int written = 0;
  if (EVP_CipherUpdate(context, output.data(), &written, input.data(),
                       static_cast<int>(input.size())) != 1) {
    return std::nullopt;
  }
  int final_written = 0;
  if (EVP_CipherFinal_ex(context, output.data() + written, &final_written) != 1) {
    return std::nullopt;
  }
  output.resize(static_cast<std::size_t>(written + final_written));
  return output;
}

}  // namespace bs::crypto
