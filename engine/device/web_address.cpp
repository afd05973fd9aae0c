/*
 * Judges an address by scanning its text, without decoding it, and shortens addresses for the log.
 */
#include "engine/device/web_address.h"

#include <cctype>

namespace bs {
namespace {

constexpr std::size_t kMaxLoggedLength = 200;

// The prefix must be in lower case, since only the text is lowered before comparing.
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    // Without the cast a negative char would be undefined behaviour in tolower.
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool IsWebAddress(std::string_view address) {
  if (address.size() > kMaxWebAddressLength) return false;
  for (char c : address) {
    auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte >= 0x7f) return false;
  }
  std::string_view rest;
  if (StartsWithIgnoringCase(address, "https://")) {
    rest = address.substr(8);
  } else if (StartsWithIgnoringCase(address, "http://")) {
    rest = address.substr(7);
  } else {
    return false;
  }
  // Without a path, query or fragment this is npos, and substr then takes the whole rest.
  std::size_t host_end = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, host_end);
  // A host is needed; a port alone (":80") or user info alone ("user@") is none.
  std::size_t at = authority.rfind('@');
  // The last '@' ends the user info: "a@b@host" leaves "host".
  std::string_view host = at == std::string_view::npos ? authority : authority.substr(at + 1);
  return !host.empty() && host.front() != ':';
}

std::string AddressForLog(std::string_view address) {
  std::string shown;
  std::size_t kept = address.size() > kMaxLoggedLength ? kMaxLoggedLength : address.size();
  // Leaves room for the three dots of a shortened address.
  shown.reserve(kept + 3);
  for (char c : address.substr(0, kept)) {
    auto byte = static_cast<unsigned char>(c);
    shown += (byte < 0x20 || byte == 0x7f) ? '?' : c;
  }
  if (kept < address.size()) shown += "...";
  return shown;
}

}  // namespace bs
