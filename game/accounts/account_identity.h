#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace bs {

// Fills the bytes with values nobody can predict (not the World's seeded generator: account
// names and passwords must not follow from a seed).
using SecureRandomFill = std::function<void(std::span<std::uint8_t>)>;

// The operating system's random source.
SecureRandomFill DeviceSecureRandom();

// A new account user name: the text of a random (version 4) GUID, lower-case hexadecimal with
// hyphens.
std::string NewAccountUserName(const SecureRandomFill& random);
// A new account password of 24 letters and digits, one word, so that it survives the scrambled
// store.
std::string NewAccountPassword(const SecureRandomFill& random);

}  // namespace bs
