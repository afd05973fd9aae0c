#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/data/pref_keys.h"

namespace bs {

class World;

// The scrambled preference values that hold the player's progress. The key name is stored as
// its MD5 digest; the value, followed by a space and the device's identifier, is AES-encrypted
// with the World's key pair and stored as Base64. Every call goes to the store afresh.
//
// A value written on another device reads as "0" (0 for numbers), not as the default. A stored
// value that is not Base64, does not decrypt, has no space or is not a number reads as the
// default and leaves one log line. Only the first word of a text survives the round trip.
class SecurePrefs {
 public:
  SecurePrefs() = delete;

  static void SetString(World& world, std::string_view key, std::string_view value);
  static std::string GetString(World& world, std::string_view key, std::string_view default_value);
  static void SetInt(World& world, std::string_view key, int value);
  static int GetInt(World& world, std::string_view key, int default_value);
  static void SetFloat(World& world, std::string_view key, float value);
  static float GetFloat(World& world, std::string_view key, float default_value);

  // The key table's entries with their defaults.
  static std::string GetString(World& world, const pref_keys::ScrambledKey<std::string_view>& key);
  static int GetInt(World& world, const pref_keys::ScrambledKey<int>& key);
  static float GetFloat(World& world, const pref_keys::ScrambledKey<float>& key);

  // The stored text of a plain text: device identifier appended, encrypted, Base64. Nothing
  // only if the cipher cannot be set up.
  static std::optional<std::string> zamuljaj(World& world, std::string_view plain);
  // The plain text of a stored text without the device identifier, or "0" when it belongs to
  // another device; nothing when the stored text is unreadable.
  static std::optional<std::string> odmuljaj(World& world, std::string_view stored);

  // Floats as the shortest decimal text that reads back to the same float ("6.5", "20").
  static std::string FloatText(float value);

 private:
  static std::optional<std::string> Unscramble(World& world, std::string_view stored,
                                               std::string& problem);
  static std::optional<std::string> Read(World& world, std::string_view key);
  static void Write(World& world, std::string_view key, std::string_view value);
};

}  // namespace bs
