/*
 * Fills the backend settings in two stages: the constructor copies build constants, then
 * ApplyOverrides replaces the ones a lookup supplies. The version address depends on the backend
 * address in both stages, so moving the backend moves it too unless it is set separately.
 */
#include "game/accounts/backend_settings.h"

#include <string>

// Build constants; a build for a hosted backend passes its own with -D.
#ifndef BROADSIDE_BACKEND_URL
#define BROADSIDE_BACKEND_URL "http://127.0.0.1:8480"
#endif
#ifndef BROADSIDE_API_KEY
#define BROADSIDE_API_KEY "5f00eb2afc2de324b69793a4804d2ab37790e71208bb2f4dab183dfcc30c3ec3"
#endif
#ifndef BROADSIDE_API_SECRET
#define BROADSIDE_API_SECRET "c3a2586b4f3c25f54ccd0c8401b79bda8cb6367548dd41b76dfa89ef702fc68a"
#endif
#ifndef BROADSIDE_VERSION_URL
#define BROADSIDE_VERSION_URL BROADSIDE_BACKEND_URL "/version.txt"
#endif
#ifndef BROADSIDE_MAIL_DOMAIN
#define BROADSIDE_MAIL_DOMAIN "players.broadside.invalid"
#endif

namespace bs {

BackendSettings::BackendSettings()
    : base_url(BROADSIDE_BACKEND_URL),
      api_key(BROADSIDE_API_KEY),
      api_secret(BROADSIDE_API_SECRET),
      version_url(BROADSIDE_VERSION_URL),
      mail_domain(BROADSIDE_MAIL_DOMAIN) {}

void BackendSettings::ApplyOverrides(const Lookup& lookup) {
  const auto take = [&lookup](std::string_view name, std::string& value) {
    std::optional<std::string> found = lookup(name);
    if (found && !found->empty()) value = *found;
  };
  // The old addresses are kept because only a comparison after the lookups tells which one
  // changed.
  const std::string old_base_url = base_url;
  const std::string old_version_url = version_url;
  take("BROADSIDE_BACKEND_URL", base_url);
  take("BROADSIDE_API_KEY", api_key);
  take("BROADSIDE_API_SECRET", api_secret);
  take("BROADSIDE_VERSION_URL", version_url);
  // The version file sits on the backend unless it is said to be elsewhere.
  if (base_url != old_base_url && version_url == old_version_url) {
    version_url = base_url + "/version.txt";
  }
}

}  // namespace bs
