/*
 * Splits a room server's address into scheme, host, port and target by hand, and tells whether a
 * host is this machine from its text alone, without a name lookup. The parser strips the scheme,
 * cuts the rest at the first slash or question mark, then separates host and port, giving up at
 * the first part that does not fit.
 */
#include "platform/websocket/room_server_address.h"

#include <algorithm>
#include <boost/asio/ip/address.hpp>
#include <cctype>
#include <charconv>

namespace bs {

namespace {

// Accepts 0x21 to 0x7e. The cast matters where char is signed: a byte such as 0xc3 would otherwise
// be negative.
bool Printable(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    auto u = static_cast<unsigned char>(c);
    return u > 0x20 && u < 0x7f;
  });
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::string RoomServerAddress::HostHeader() const {
  // A colon in the host means an IPv6 literal, which needs its brackets back: "::1" with port 8470
  // gives "[::1]:8470".
  std::string h = host.find(':') != std::string::npos ? "[" + host + "]" : host;
  return h + ":" + std::to_string(port);
}

std::optional<RoomServerAddress> ParseRoomServerAddress(std::string_view text) {
  if (text.empty() || text.size() > 2048 || !Printable(text)) return std::nullopt;
  RoomServerAddress a;
  // Only the scheme is compared without regard to case; host and target keep the case they were
  // given.
  std::string lower = Lower(text.substr(0, 6));
  if (lower.rfind("wss://", 0) == 0) {
    a.secure = true;
    text.remove_prefix(6);
  } else if (lower.rfind("ws://", 0) == 0) {
    text.remove_prefix(5);
  } else {
    return std::nullopt;
  }
  if (text.find('#') != std::string_view::npos) return std::nullopt;
  std::size_t slash = text.find_first_of("/?");
  std::string_view authority = text.substr(0, slash);
  if (slash != std::string_view::npos) {
    a.target = std::string(text.substr(slash));
    if (a.target[0] == '?') a.target = "/" + a.target;
  }
  // Just the part before the path is searched, so an '@' in the path or query is accepted.
  if (authority.empty() || authority.find('@') != std::string_view::npos) return std::nullopt;
  std::string_view port_text;
  // "[::1]:8470" gives the host "::1" and the port text "8470". Anything but a colon after the
  // bracket is refused.
  if (authority.front() == '[') {
    std::size_t close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    a.host = std::string(authority.substr(1, close - 1));
    std::string_view rest = authority.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':') return std::nullopt;
      port_text = rest.substr(1);
    }
    boost::system::error_code ec;
    boost::asio::ip::make_address_v6(a.host, ec);
    if (ec) return std::nullopt;
  } else {
    // The first colon ends the host, so an IPv6 literal without brackets such as "::1" leaves an
    // empty host and is refused below.
    std::size_t colon = authority.find(':');
    a.host = std::string(authority.substr(0, colon));
    if (colon != std::string_view::npos) port_text = authority.substr(colon + 1);
  }
  if (a.host.empty()) return std::nullopt;
  if (port_text.empty()) {
    a.port = a.secure ? 443 : 80;
    return a;
  }
  unsigned port = 0;
  auto [end, ec] = std::from_chars(port_text.data(), port_text.data() + port_text.size(), port);
  // The whole text must be digits: "80a" stops early, "70000" fails the range and a number too big
  // for unsigned sets ec.
  if (ec != std::errc() || end != port_text.data() + port_text.size() || port == 0 ||
      port > 65535) {
    return std::nullopt;
  }
  a.port = static_cast<std::uint16_t>(port);
  return a;
}

bool IsLoopbackHost(std::string_view host) {
  std::string lower = Lower(host);
  if (lower == "localhost" || lower == "localhost.") return true;
  boost::system::error_code ec;
  // A name other than localhost fails to parse as an IP address and counts as remote, even if it
  // would resolve to 127.0.0.1.
  auto address = boost::asio::ip::make_address(lower, ec);
  return !ec && address.is_loopback();
}

}  // namespace bs
