#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "backend/http_types.h"

namespace bs::backend {

// An IP address in the form the server writes a connection's address ("10.0.0.7",
// "2001:db8::1"); none when the text is not an address.
std::optional<std::string> CanonicalAddress(std::string_view text);

// The address a request counts under for the login throttle. Behind a TLS proxy every
// connection comes from the proxy, so a request from the trusted proxy counts under the client
// the proxy saw: the last entry of X-Forwarded-For, the one the proxy itself appended (entries
// before it are whatever the client sent). Without a trusted proxy the header is ignored.
std::string ClientAddress(const HttpRequest& request,
                          const std::optional<std::string>& trusted_proxy);

}  // namespace bs::backend
