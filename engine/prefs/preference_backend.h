#pragma once

#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace bs {

// One typed entry of the preference store.
using PreferenceValue = std::variant<int, float, std::string>;
using PreferenceEntries = std::map<std::string, PreferenceValue, std::less<>>;

// What the player is told when the saved progress was kept aside unread.
inline constexpr const char* kProgressSetAsideText =
    "YOUR SAVED PROGRESS COULD NOT BE READ ON THIS DEVICE. IT IS KEPT SAFE, NOT LOST.";

// What a backend found when the store opened: the entries, the device's identifier and any
// trouble worth a log line (a damaged file set aside, an unreadable folder).
struct PreferenceSnapshot {
  PreferenceEntries entries;
  std::string device_id;
  std::vector<std::string> problems;
  // Not empty when the stored entries were kept aside unread (their device identifier was
  // lost): a text for the player.
  std::string progress_set_aside;
};

// Where the preference store keeps its entries between runs. Save is handed every entry after
// each write and must leave either the previous or the new set behind, never a broken one.
class PreferenceBackend {
 public:
  virtual ~PreferenceBackend() = default;

  virtual PreferenceSnapshot Load() = 0;
  // An empty text when the entries were written, otherwise what went wrong.
  virtual std::string Save(const PreferenceEntries& entries) = 0;
};

}  // namespace bs
