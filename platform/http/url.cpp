/*
 * Splits an absolute web address into the parts needed to connect and to write a request, and
 * percent-encodes single components. Parsing refuses unsendable characters, then takes off the
 * scheme, the fragment and the path with its query; what is left is read as host and port. The
 * pieces are views into the caller's text until they are copied into the result.
 */
#include "platform/http/url.h"

#include <charconv>

namespace bs {

namespace {

bool IsUnreserved(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

bool HasUnsendableCharacter(std::string_view text) {
  for (char c : text) {
    auto u = static_cast<unsigned char>(c);
    // A line break let through could end a line of the request early. Bytes from 0x80 up pass
    // here, but the host check refuses them.
    if (u <= 0x20 || u == 0x7f) return true;
  }
  return false;
}

bool IsHostCharacter(char c) {
  return IsUnreserved(c) || c == ':';
}

}  // namespace

std::string Url::HostHeader() const {
  // The host is stored without brackets, so they go back on here: ::1 with port 8080 gives
  // [::1]:8080.
  std::string name = host.find(':') != std::string::npos ? "[" + host + "]" : host;
  const std::uint16_t default_port = secure ? 443 : 80;
  if (port != default_port) name += ":" + std::to_string(port);
  return name;
}

std::string_view Url::Path() const {
  std::string_view view = target;
  return view.substr(0, view.find('?'));
}

std::optional<Url> ParseUrl(std::string_view text) {
  if (HasUnsendableCharacter(text)) return std::nullopt;
  Url url;
  constexpr std::string_view kHttp = "http://";
  constexpr std::string_view kHttps = "https://";
  if (text.substr(0, kHttps.size()) == kHttps) {
    url.secure = true;
    text.remove_prefix(kHttps.size());
  } else if (text.substr(0, kHttp.size()) == kHttp) {
    text.remove_prefix(kHttp.size());
  } else {
    return std::nullopt;
  }
  text = text.substr(0, text.find('#'));
  const std::size_t path_start = text.find_first_of("/?");
  std::string_view authority = text.substr(0, path_start);
  std::string_view rest = path_start == std::string_view::npos ? "" : text.substr(path_start);
  if (authority.find('@') != std::string_view::npos) return std::nullopt;

  std::string_view host;
  std::string_view port_text;
  if (!authority.empty() && authority.front() == '[') {
    const std::size_t close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    host = authority.substr(1, close - 1);
    std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return std::nullopt;
      port_text = after.substr(1);
    }
  } else {
    const std::size_t colon = authority.find(':');
    host = authority.substr(0, colon);
    if (colon != std::string_view::npos) port_text = authority.substr(colon + 1);
    if (host.find(':') != std::string_view::npos) return std::nullopt;
  }
  if (host.empty()) return std::nullopt;
  for (char c : host) {
    if (!IsHostCharacter(c)) return std::nullopt;
  }
  url.host = std::string(host);

  url.port = url.secure ? 443 : 80;
  if (!port_text.empty()) {
    unsigned value = 0;
    auto [end, error] =
        std::from_chars(port_text.data(), port_text.data() + port_text.size(), value);
    // from_chars stops at the first character that is no digit, so the check on end refuses 80x.
    if (error != std::errc() || end != port_text.data() + port_text.size() || value == 0 ||
        value > 65535) {
      return std::nullopt;
    }
    url.port = static_cast<std::uint16_t>(value);
  } else if (authority.size() > host.size() && authority.back() == ':') {
    // A colon with no port after it is refused, not read as the default port.
    return std::nullopt;
  }

  // The target must begin with a slash: an empty rest gives / and ?a=1 gives /?a=1.
  url.target = rest.empty() || rest.front() == '?' ? "/" + std::string(rest) : std::string(rest);
  return url;
}

std::string EncodeUrlComponent(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (IsUnreserved(c)) {
      out += c;
    } else {
      auto u = static_cast<unsigned char>(c);
      out += '%';
      // High half first: a space, 0x20, becomes %20.
      out += kHex[u >> 4];
      out += kHex[u & 0xf];
    }
  }
  return out;
}

}  // namespace bs
