#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace bs {

// The longest address the game hands to the system browser; store pages and policy documents
// are far shorter, so anything longer is a broken or planted value.
inline constexpr std::size_t kMaxWebAddressLength = 2048;

// Whether the address may go to the system browser: http:// or https:// (any letter case) with
// a host, printable ASCII only (no spaces, line breaks or other control characters), and at most
// kMaxWebAddressLength characters. Other schemes (javascript:, file:, intent:, ...) could run
// code or open local files, so they are never opened.
bool IsWebAddress(std::string_view address);

// The address as a log line may show it: control characters become '?', and a long address is
// cut short, so that a planted value can neither forge log lines nor flood the log.
std::string AddressForLog(std::string_view address);

}  // namespace bs
