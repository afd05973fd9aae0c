/*
 * Serves typed reads from a map in memory and hands the whole map to the backend when it changes.
 * The constructor fills the map with a single Load; after that the getters use memory alone. The
 * setters share Set, which skips needless saves, and both Set and the deletes finish in Persist.
 * The unsaved_ flag carries a failed save over to the next write, so that even an unchanged value
 * is then saved again.
 */
#include "engine/prefs/preferences.h"

#include "engine/core/world.h"
#include "engine/prefs/memory_preference_backend.h"

namespace bs {

Preferences::Preferences(std::unique_ptr<PreferenceBackend> backend, Log& log)
    : backend_(std::move(backend)), log_(log) {
  PreferenceSnapshot snapshot = backend_->Load();
  entries_ = std::move(snapshot.entries);
  device_id_ = std::move(snapshot.device_id);
  progress_set_aside_ = std::move(snapshot.progress_set_aside);
  for (const std::string& problem : snapshot.problems) log_.Warn(problem);
}

Preferences& Preferences::Of(World& world) {
  if (Preferences* prefs = world.FindSystem<Preferences>()) return *prefs;
  world.log().Warn("preferences: this World has no store; keeping preferences in memory only");
  // The fallback store starts on a fresh, empty disk of its own, so it finds nothing from earlier
  // runs.
  return world.AddSystem<Preferences>(std::make_unique<MemoryPreferenceBackend>(), world.log());
}

void Preferences::SetInt(std::string_view key, int value) {
  Set(key, value);
}

int Preferences::GetInt(std::string_view key, int default_value) const {
  const auto found = entries_.find(key);
  if (found == entries_.end()) return default_value;
  // get_if gives null when the entry holds another type, and nothing is converted: an int 3 read
  // through GetFloat returns the default, not 3.0.
  const int* value = std::get_if<int>(&found->second);
  return value != nullptr ? *value : default_value;
}

void Preferences::SetFloat(std::string_view key, float value) {
  Set(key, value);
}

float Preferences::GetFloat(std::string_view key, float default_value) const {
  const auto found = entries_.find(key);
  if (found == entries_.end()) return default_value;
  const float* value = std::get_if<float>(&found->second);
  return value != nullptr ? *value : default_value;
}

void Preferences::SetString(std::string_view key, std::string_view value) {
  Set(key, std::string(value));
}

std::string Preferences::GetString(std::string_view key, std::string_view default_value) const {
  std::optional<std::string> value = FindString(key);
  return value ? std::move(*value) : std::string(default_value);
}

std::optional<std::string> Preferences::FindString(std::string_view key) const {
  const auto found = entries_.find(key);
  if (found == entries_.end()) return std::nullopt;
  const std::string* value = std::get_if<std::string>(&found->second);
  if (value == nullptr) return std::nullopt;
  return *value;
}

bool Preferences::HasKey(std::string_view key) const {
  return entries_.contains(key);
}

void Preferences::DeleteKey(std::string_view key) {
  const auto found = entries_.find(key);
  // An absent key ends here without a save, whereas DeleteAll saves even when the map is already
  // empty.
  if (found == entries_.end()) return;
  entries_.erase(found);
  Persist();
}

void Preferences::DeleteAll() {
  entries_.clear();
  Persist();
}

// A write may change the type of a key. Variants holding different types compare unequal, so
// replacing int 1 with float 1.0 counts as a change and is saved.
void Preferences::Set(std::string_view key, PreferenceValue value) {
  const auto found = entries_.find(key);
  if (found != entries_.end()) {
    // Rewriting the same value costs a disk flush and changes nothing, unless the last save
    // failed and the disk is behind.
    if (found->second == value && !unsaved_) return;
    found->second = std::move(value);
  } else {
    entries_.emplace(std::string(key), std::move(value));
  }
  Persist();
}

void Preferences::Persist() {
  // The value stays in memory for this run even when the disk refuses it; the log says so.
  std::string error = backend_->Save(entries_);
  // Since each save passes every entry, the next one that succeeds also stores the values refused
  // before.
  unsaved_ = !error.empty();
  if (unsaved_) log_.Error("preferences: not saved: " + error);
}

}  // namespace bs
