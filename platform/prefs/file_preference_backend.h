#pragma once

#include <filesystem>
#include <string>

#include "engine/prefs/preference_backend.h"

namespace bs {

// The native preference file. Every save writes a temporary file in the same folder, flushes
// it to the disk, renames it over the old file and flushes the folder, so a crash or a kill at
// any moment leaves either the old or the new file. A file that does not load is renamed aside
// (nothing is thrown away) and the store starts empty; a single entry that does not load is
// dropped with a log line and the others kept. The device identifier is made once from the
// system's random source and kept in its own file beside the entries, so a damaged entry file
// never changes the identity that the scrambled values are tied to. When the identifier itself
// is lost (missing, damaged or unreadable) while entries exist, those entries are kept aside
// with it and the store starts empty, so that no new value is written over progress scrambled
// under the old identifier.
class FilePreferenceBackend : public PreferenceBackend {
 public:
  static constexpr const char* kEntriesFileName = "preferences.json";
  static constexpr const char* kDeviceIdFileName = "device_id";

  explicit FilePreferenceBackend(std::filesystem::path folder);

  PreferenceSnapshot Load() override;
  std::string Save(const PreferenceEntries& entries) override;

  const std::filesystem::path& folder() const { return folder_; }
  std::filesystem::path entries_path() const { return folder_ / kEntriesFileName; }
  std::filesystem::path device_id_path() const { return folder_ / kDeviceIdFileName; }

  // The folder the game uses when none is given: $BROADSIDE_PREFS_DIR, else
  // $XDG_DATA_HOME/broadside, else ~/.local/share/broadside, else ./broadside-data.
  static std::filesystem::path DefaultFolder();

 private:
  // The stored identifier, or a new one; lost then says why there was no usable stored one.
  std::string LoadDeviceId(std::vector<std::string>& problems, std::string& lost);

  std::filesystem::path folder_;
};

}  // namespace bs
