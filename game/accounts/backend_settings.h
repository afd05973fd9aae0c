#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace bs {

// Where the backend is and how the game introduces itself to it. Build constants give the
// defaults; a deployment overrides them by name (see ApplyOverrides). None of these values is
// ever written to a log.
struct BackendSettings {
  BackendSettings();

  std::string base_url;     // the backend's address, e.g. "http://127.0.0.1:8480"
  std::string api_key;      // 64 hexadecimal characters
  std::string api_secret;   // 64 hexadecimal characters
  std::string version_url;  // the plain-text version file
  std::string mail_domain;  // accounts' e-mail addresses are user name + "@" + this
  double timeout_seconds = 15.0;

  // Looks up "BROADSIDE_BACKEND_URL", "BROADSIDE_API_KEY", "BROADSIDE_API_SECRET" and
  // "BROADSIDE_VERSION_URL" and replaces each value that the lookup gives and that is not empty.
  using Lookup = std::function<std::optional<std::string>(std::string_view name)>;
  void ApplyOverrides(const Lookup& lookup);
};

}  // namespace bs
