/*
 * Picks the address a request counts under: the connection's own, or the last forwarded hop
 * rewritten in canonical form. An empty or unparsable hop falls back to the connection's address.
 */
#include "backend/client_address.h"

#include <arpa/inet.h>

namespace bs::backend {

std::optional<std::string> CanonicalAddress(std::string_view text) {
  // inet_pton needs a terminated string, which a string_view does not promise.
  std::string given(text);
  unsigned char binary[sizeof(in6_addr)];
  char written[INET6_ADDRSTRLEN];
  for (int family : {AF_INET, AF_INET6}) {
    if (inet_pton(family, given.c_str(), binary) == 1 &&
        inet_ntop(family, binary, written, sizeof(written)) != nullptr) {
      return std::string(written);
    }
  }
  return std::nullopt;
}

std::string ClientAddress(const HttpRequest& request,
                          const std::optional<std::string>& trusted_proxy) {
  // Compared as text, so the proxy must be spelled exactly as remote_address is.
  if (!trusted_proxy || request.remote_address != *trusted_proxy) return request.remote_address;
  std::string_view hops = request.forwarded_for;
  std::size_t comma = hops.rfind(',');
  std::string_view last = comma == std::string_view::npos ? hops : hops.substr(comma + 1);
  std::size_t first = last.find_first_not_of(" \t");
  std::size_t end = last.find_last_not_of(" \t");
  if (first == std::string_view::npos) return request.remote_address;
  return CanonicalAddress(last.substr(first, end - first + 1)).value_or(request.remote_address);
}

}  // namespace bs::backend
