#pragma once

#include "engine/prefs/preference_backend.h"
#include "platform/prefs/file_preference_backend.h"

namespace bs {

// The page's preference store: the native preference file, byte for byte the same format, kept
// in a folder of the browser's persistent storage (IndexedDB through Emscripten's IDBFS). The
// page fills the folder from IndexedDB before the game starts (platform/prefs/browser_storage.js);
// every save writes the file as natively and at once starts copying the folder back to
// IndexedDB, one copy after another, so a closed tab loses at most the save in flight.
class BrowserPreferenceBackend : public PreferenceBackend {
 public:
  // The folder that browser_storage.js keeps in IndexedDB.
  static constexpr const char* kFolder = "/prefs";

  BrowserPreferenceBackend();

  PreferenceSnapshot Load() override;
  std::string Save(const PreferenceEntries& entries) override;

 private:
  FilePreferenceBackend file_;
};

}  // namespace bs
