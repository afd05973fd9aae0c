#pragma once

#include <optional>
#include <string_view>

#include "platform/crypto/crypto.h"

namespace bs {

// The cipher key and initialisation vector of the scrambled preference values. Every
// installation uses the same pair so that values keep reading after an update; the scrambling
// keeps casual editors out of the store, and the device identifier inside each value keeps
// progress from being copied to another device. A build or an operator may replace the pair
// (per World, see SecurePrefsConfig); values written under another pair then read as absent.
inline constexpr crypto::Aes256Key kSecurePrefsKey = {
    0x29, 0x4f, 0xae, 0xe5, 0x24, 0x06, 0x9f, 0xa3, 0x81, 0xd4, 0x55, 0xe5, 0x68, 0xdc, 0x79, 0xa3,
    0xe6, 0x0d, 0x5a, 0xfc, 0x07, 0x23, 0x45, 0x27, 0x1a, 0xef, 0x7f, 0xde, 0xe2, 0xa8, 0x0b, 0x5b};
inline constexpr crypto::AesIv kSecurePrefsIv = {0xf5, 0x08, 0x32, 0x06, 0x3b, 0x29, 0x10, 0x5a,
                                                 0x62, 0xfb, 0x54, 0x04, 0x65, 0x02, 0x35, 0xb1};

// The pair a World scrambles with; the build's constants unless the app sets another.
struct SecurePrefsConfig {
  crypto::Aes256Key key = kSecurePrefsKey;
  crypto::AesIv iv = kSecurePrefsIv;

  // From 64 and 32 hexadecimal digits (a setting's text); nothing when either is malformed.
  static std::optional<SecurePrefsConfig> FromHex(std::string_view key_hex,
                                                  std::string_view iv_hex);
};

}  // namespace bs
