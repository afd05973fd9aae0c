#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"

namespace bs {

// Whether the internet was reached since the app started; never cleared (one per World).
struct InternetState {
  bool IS_INTERNET_OK = false;
};

// Fetches the version file when the main menu starts: any answer proves the internet is there,
// and a version other than this build's asks the player to update
// through the scene's main menu.
class VersionControl : public Component {
 public:
  static constexpr std::string_view currentVersion = "2.0";

  // Address of the version file; the backend settings' one when left empty.
  std::string url;

  static bool IS_INTERNET_OK(World& world);

  void Start() override;
  // Runs the check again; a check still waiting goes on alongside.
  void CheckInternetAndVersion();

 private:
  Routine Check();
};

}  // namespace bs
