#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"

namespace bs {

class MenuHooks;

// Whether the internet was reached since the app started; never cleared (one per World).
struct InternetState {
  bool IS_INTERNET_OK = false;
};

// Fetches the version file when the main menu starts: any answer proves the internet is there,
// and a version other than this build's asks the player to update.
class VersionControl : public Component {
 public:
  static constexpr std::string_view currentVersion = "2.0";

  // Address of the version file; the backend settings' one when left empty.
  std::string url;
  // The menu on the same object; the logging stand-in when not set.
  MenuHooks* menu = nullptr;

  static bool IS_INTERNET_OK(World& world);

  void Start() override;
  // Runs the check again; a check still waiting goes on alongside.
  void CheckInternetAndVersion();

 private:
  Routine Check();
};

}  // namespace bs
