#pragma once

// Unpredictable bytes from the system (device identifiers, account names and passwords): the
// operating system's source natively, the browser's crypto.getRandomValues on the web.

#include <cstdint>
#include <span>

namespace bs::crypto {

// Fills every byte; false when the system gave none.
bool SecureRandomBytes(std::span<std::uint8_t> bytes);

}  // namespace bs::crypto
