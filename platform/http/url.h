#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bs {

// An absolute http:// or https:// address split for sending.
struct Url {
  bool secure = false;  // https
  std::string host;     // without brackets for IPv6 literals
  std::uint16_t port = 0;
  std::string target;  // path and query, at least "/"

  // "host" or "host:port" when the port is not the scheme's default, as the Host header wants.
  std::string HostHeader() const;
  // The path without the query.
  std::string_view Path() const;
};

// Nothing for other schemes, user info, missing hosts, bad ports, fragments' control
// characters or spaces: such an address is never sent.
std::optional<Url> ParseUrl(std::string_view text);

// Percent-encodes everything outside the unreserved characters (A-Z a-z 0-9 - . _ ~), so that a
// name can be put into one path segment or one query value.
std::string EncodeUrlComponent(std::string_view text);

}  // namespace bs
