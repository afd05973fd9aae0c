/*
 * Keeps preferences as encrypted text bound to one device, and turns them back into strings, ints
 * and floats. The typed setters make text of their value and pass it to Write, which encrypts it
 * through zamuljaj before touching the store. The typed getters start from Read, which finds the
 * entry and has Unscramble decrypt it and compare the device identifier; they then parse the text
 * and fall back to the caller's default. No state is held between calls: the preferences and the
 * key pair are fetched from the World each time.
 */
#include "game/data/secure_prefs.h"

#include <charconv>

#include "engine/core/world.h"
#include "engine/math/float_text.h"
#include "engine/prefs/preferences.h"
#include "game/data/crypt.h"

namespace bs {

namespace {

// What a value from another device reads as.
constexpr std::string_view kForeignValue = "0";

// Accepts a text only if the whole of it is one int. from_chars stops quietly at the first
// character that does not fit, so the end check is what refuses "12a" and "6.5"; empty and
// out-of-range texts are caught through ec.
std::optional<int> ParseInt(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
  return value;
}

// Takes the plain key, since the MD5 name used in the store would not tell a reader of the log
// which preference is meant.
void LogUnreadable(World& world, std::string_view key, std::string_view problem) {
  world.log().Warn("SecurePrefs: the stored value of \"" + std::string(key) + "\" " +
                   std::string(problem) + "; reading the default");
}

}  // namespace

std::string SecurePrefs::FloatText(float value) {
  return ShortestFloatText(value);
}

std::optional<std::string> SecurePrefs::zamuljaj(World& world, std::string_view plain) {
  const std::string& device = Preferences::Of(world).DeviceUniqueIdentifier();
  const Crypt crypt(world.Context<SecurePrefsConfig>());
  // The space is the separator Unscramble splits at, so the value must hold no space itself: with
  // "a b" the reader would compare "b" with the device identifier.
  return crypt.Encrypt(std::string(plain) + ' ' + device);
}

// Drops the description of the problem, so unlike Read this leaves no log line when the text is
// unreadable.
std::optional<std::string> SecurePrefs::odmuljaj(World& world, std::string_view stored) {
  std::string problem;
  return Unscramble(world, stored, problem);
}

// Fills problem only when it returns nothing. A value from another device is not a failure here:
// it comes back as kForeignValue, so Read logs nothing and passes it on like a normal value.
std::optional<std::string> SecurePrefs::Unscramble(World& world, std::string_view stored,
                                                   std::string& problem) {
  const Crypt crypt(world.Context<SecurePrefsConfig>());
  const std::optional<std::string> plain = crypt.Decrypt(stored);
  if (!plain) {
    problem = "is not Base64 or does not decrypt";
    return std::nullopt;
  }
  // Split at every space: the first piece is the value, the second must be this device.
  const std::size_t first_space = plain->find(' ');
  if (first_space == std::string::npos) {
    problem = "has no device identifier";
    return std::nullopt;
  }
  const std::size_t second_space = plain->find(' ', first_space + 1);
  // For "20 abc" the first space is at 2 and there is no second, so the identifier runs from 3 to
  // the end. For "20 abc x" the second is at 6 and the length is 6 - 2 - 1 = 3, again "abc".
  const std::string_view device = std::string_view(*plain).substr(
      first_space + 1,
      second_space == std::string::npos ? std::string::npos : second_space - first_space - 1);
  if (device != Preferences::Of(world).DeviceUniqueIdentifier()) return std::string(kForeignValue);
  return plain->substr(0, first_space);
}

std::optional<std::string> SecurePrefs::Read(World& world, std::string_view key) {
  Preferences& prefs = Preferences::Of(world);
  const std::string hashed = Crypt::GenerateMD5(key);
  // Separates a key that was never written, which is ordinary and stays silent, from an entry that
  // exists but holds no text, which is logged below.
  if (!prefs.HasKey(hashed)) return std::nullopt;
  const std::optional<std::string> stored = prefs.FindString(hashed);
  if (!stored) {
    LogUnreadable(world, key, "is not text");
    return std::nullopt;
  }
  std::string problem;
  std::optional<std::string> plain = Unscramble(world, *stored, problem);
  if (!plain) LogUnreadable(world, key, problem);
  return plain;
}

// Encrypts first and stores second, so when encryption fails the value stored earlier under this
// key stays as it was.
void SecurePrefs::Write(World& world, std::string_view key, std::string_view value) {
  const std::optional<std::string> stored = zamuljaj(world, value);
  if (!stored) {
    world.log().Error("SecurePrefs: cannot scramble \"" + std::string(key) + "\"; not stored");
    return;
  }
  Preferences::Of(world).SetString(Crypt::GenerateMD5(key), *stored);
}

void SecurePrefs::SetString(World& world, std::string_view key, std::string_view value) {
  Write(world, key, value);
}

std::string SecurePrefs::GetString(World& world, std::string_view key,
                                   std::string_view default_value) {
  std::optional<std::string> value = Read(world, key);
  // Only a missing or unreadable entry gives the default; a stored empty text is returned as it
  // is.
  return value ? std::move(*value) : std::string(default_value);
}

void SecurePrefs::SetInt(World& world, std::string_view key, int value) {
  Write(world, key, std::to_string(value));
}

int SecurePrefs::GetInt(World& world, std::string_view key, int default_value) {
  const std::optional<std::string> text = Read(world, key);
  if (!text) return default_value;
  const std::optional<int> value = ParseInt(*text);
  // A number written by SetFloat as "6.5" ends here when read as an int: it is logged and the
  // default is returned, not rounded.
  if (!value) {
    LogUnreadable(world, key, "is not a whole number");
    return default_value;
  }
  return *value;
}

void SecurePrefs::SetFloat(World& world, std::string_view key, float value) {
  Write(world, key, FloatText(value));
}

float SecurePrefs::GetFloat(World& world, std::string_view key, float default_value) {
  const std::optional<std::string> text = Read(world, key);
  if (!text) return default_value;
  const std::optional<float> value = ParseFloatText(*text);
  if (!value) {
    LogUnreadable(world, key, "is not a number");
    return default_value;
  }
  return *value;
}

std::string SecurePrefs::GetString(World& world,
                                   const pref_keys::ScrambledKey<std::string_view>& key) {
  return GetString(world, key.name, key.default_value);
}

int SecurePrefs::GetInt(World& world, const pref_keys::ScrambledKey<int>& key) {
  return GetInt(world, key.name, key.default_value);
}

float SecurePrefs::GetFloat(World& world, const pref_keys::ScrambledKey<float>& key) {
  return GetFloat(world, key.name, key.default_value);
}

}  // namespace bs
