#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/world_system.h"
#include "engine/log/log.h"
#include "engine/prefs/preference_backend.h"

namespace bs {

// The device's typed key-value store, one per World (world.System<Preferences>()). Every write
// is saved at once through the backend (there is no save call to forget); reads come from
// memory. A key holds one type: reading it as another type gives the caller's default, as an
// absent key does. Usable without a World too, given a log.
class Preferences : public WorldSystem {
 public:
  // Opens the store: loads the backend's entries and logs whatever the backend had to repair.
  Preferences(std::unique_ptr<PreferenceBackend> backend, Log& log);

  // The World's store. A World set up without one gets an in-memory store for its lifetime
  // (and a warning line), so game code never fails for the lack of it.
  static Preferences& Of(World& world);

  void SetInt(std::string_view key, int value);
  int GetInt(std::string_view key, int default_value = 0) const;
  void SetFloat(std::string_view key, float value);
  float GetFloat(std::string_view key, float default_value = 0.0f) const;
  void SetString(std::string_view key, std::string_view value);
  std::string GetString(std::string_view key, std::string_view default_value = {}) const;
  // The text under the key, or nothing when the key is absent or holds a number.
  std::optional<std::string> FindString(std::string_view key) const;

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Stable for this installation; never contains a space.
  const std::string& DeviceUniqueIdentifier() const { return device_id_; }
  // Whether the saved progress was kept aside unread when the store opened (the device's
  // identifier was lost), and what to tell the player then; empty otherwise.
  bool progress_set_aside() const { return !progress_set_aside_.empty(); }
  const std::string& progress_set_aside_text() const { return progress_set_aside_; }
  // Every entry as stored, for tools and tests that look at the raw store.
  const PreferenceEntries& entries() const { return entries_; }

 private:
  void Set(std::string_view key, PreferenceValue value);
  void Persist();

  std::unique_ptr<PreferenceBackend> backend_;
  Log& log_;
  PreferenceEntries entries_;
  std::string device_id_;
  std::string progress_set_aside_;
  bool unsaved_ = false;
};

}  // namespace bs
