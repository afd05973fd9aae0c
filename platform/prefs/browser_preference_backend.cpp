#include "platform/prefs/browser_preference_backend.h"

extern "C" {
// Whether the folder came from IndexedDB before the start (false: this run keeps it in memory).
int bs_prefs_persistent();
// Starts copying the folder to IndexedDB (or queues one more copy after the running one).
void bs_prefs_flush();
}

namespace bs {

BrowserPreferenceBackend::BrowserPreferenceBackend() : file_(kFolder) {}

PreferenceSnapshot BrowserPreferenceBackend::Load() {
  PreferenceSnapshot snapshot = file_.Load();
  if (bs_prefs_persistent() == 0) {
    snapshot.problems.push_back(
        "preferences: the browser gave no persistent storage; they last until the page closes");
  }
  // A device identifier made just now must outlive the page too.
  bs_prefs_flush();
  return snapshot;
}

std::string BrowserPreferenceBackend::Save(const PreferenceEntries& entries) {
  std::string error = file_.Save(entries);
  if (error.empty()) bs_prefs_flush();
  return error;
}

}  // namespace bs
