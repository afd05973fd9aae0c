/*
 * Implements digest, Base64 and AES-256-CBC by handing raw pointers and lengths to functions in
 * the page. Those write into buffers sized here beforehand, so the size sums must cover their
 * largest output. The decoder and the cipher return a count, and a negative one becomes an empty
 * optional. The State holds only key and IV, so Run passes both along with the whole message in a
 * single call.
 */
#include <algorithm>
#include <limits>

#include "platform/crypto/base64_form.h"
#include "platform/crypto/crypto.h"

// The page's cipher, digest and Base64 (platform/crypto/web_crypto.js).
extern "C" {
void bs_crypto_md5(const std::uint8_t* data, std::size_t length, std::uint8_t* digest);
int bs_crypto_aes_cbc(int encrypt, const std::uint8_t* key, const std::uint8_t* iv,
                      const std::uint8_t* data, std::size_t length, std::uint8_t* output);
void bs_crypto_base64_encode(const std::uint8_t* data, std::size_t length, char* output);
int bs_crypto_base64_decode(const char* text, std::size_t length, std::uint8_t* output);
}

namespace bs::crypto {

Bytes ToBytes(std::string_view text) {
  return Bytes(text.begin(), text.end());
}

std::string ToText(std::span<const std::uint8_t> bytes) {
  return std::string(bytes.begin(), bytes.end());
}

Md5Digest Md5(std::span<const std::uint8_t> data) {
  Md5Digest digest{};
  bs_crypto_md5(data.data(), data.size(), digest.data());
  return digest;
}

std::string Base64Encode(std::span<const std::uint8_t> data) {
  if (data.empty()) return {};
  // The encoder returns no length, so the size must be exact: 5 bytes give 4 * (7 / 3) = 8
  // characters, plus one spare that pop_back removes.
  std::string text(4 * ((data.size() + 2) / 3) + 1, '\0');
  bs_crypto_base64_encode(data.data(), data.size(), text.data());
  text.pop_back();
  return text;
}

// The browser's atob forgives missing padding and spaces; the game's texts are held to the
// strict form first, as natively.
std::optional<Bytes> Base64Decode(std::string_view text) {
  std::optional<std::size_t> strict = StrictBase64Padding(text);
  if (!strict) return std::nullopt;
  if (text.empty()) return Bytes{};
  const std::size_t padding = *strict;
  // A string_view need not end in NUL, so a terminated copy is what crosses over.
  const std::string terminated(text);
  Bytes bytes(3 * (text.size() / 4));
  const int written = bs_crypto_base64_decode(terminated.c_str(), terminated.size(), bytes.data());
  // This decoder's count leaves padding out: for "QQ==" the buffer holds 3 bytes and written must
  // be 3 - 2 = 1.
  if (written < 0 || static_cast<std::size_t>(written) != bytes.size() - padding) {
    return std::nullopt;
  }
  bytes.resize(static_cast<std::size_t>(written));
  return bytes;
}

struct CipherTransform::State {
  Aes256Key key{};
  AesIv iv{};

  ~State() { std::fill(key.begin(), key.end(), std::uint8_t{0}); }
};

CipherTransform::CipherTransform(Direction direction, const Aes256Key& key, const AesIv& iv)
    : direction_(direction), state_(std::make_unique<State>()) {
  state_->key = key;
  state_->iv = iv;
}

CipherTransform::~CipherTransform() = default;
CipherTransform::CipherTransform(CipherTransform&&) noexcept = default;
CipherTransform& CipherTransform::operator=(CipherTransform&&) noexcept = default;

std::optional<Bytes> CipherTransform::Run(std::span<const std::uint8_t> input) const {
  // The State is gone after a move.
  if (!state_) return std::nullopt;
  // The result comes back as an int, so the padded length must fit one.
  if (input.size() > static_cast<std::size_t>(std::numeric_limits<int>::max() - 32)) {
    return std::nullopt;
  }
  Bytes output(input.size() + 16);
  const int written =
      bs_crypto_aes_cbc(direction_ == Direction::kEncrypt ? 1 : 0, state_->key.data(),
                        state_->iv.data(), input.data(), input.size(), output.data());
  if (written < 0) return std::nullopt;
  output.resize(static_cast<std::size_t>(written));
  return output;
}

}  // namespace bs::crypto
