/*
 * Tests how SecurePrefs keeps progress in Preferences: a key name is stored as its MD5 digest, and
 * the value is turned into text, joined to the device identifier, encrypted and written as Base64.
 * A read goes the same way backwards and ends in the value, in the default if the entry is absent
 * or malformed, or in zero if it belongs to another device. The tests work from both ends, through
 * SecurePrefs and through the raw entries, and also cover the key table, a key pair set per World
 * and a lost device identifier.
 */
#include "game/data/secure_prefs.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <ostream>

#include "game/data/crypt.h"
#include "game/data/pref_keys.h"
#include "platform/crypto/crypto.h"
#include "platform/prefs/file_preference_backend.h"
#include "tests/unit/player_data/player_data_world.h"

namespace bs {
namespace {

using testing_support::PlayerDataWorld;
namespace keys = pref_keys;

// Keys from the table carry their own default, so these reads pass none. The name under kIME is
// not scrambled and is read straight from Preferences.
TEST(FreshInstall, ProgressReadsTheStartingValues) {
  PlayerDataWorld device;
  World& world = device.world;
  EXPECT_EQ(device.prefs.GetString(keys::kIME.name, keys::kIME.default_value), "Vavad786");
  EXPECT_EQ(SecurePrefs::GetInt(world, keys::kNIVO), 1);
  EXPECT_EQ(SecurePrefs::GetInt(world, keys::kZLATO), 0);
  EXPECT_EQ(SecurePrefs::GetString(world, keys::kTrenutniBrod), "Etruscan");
  for (const auto& flag : keys::kShipFlags) {
    EXPECT_EQ(SecurePrefs::GetString(world, flag), "Zakljucan") << flag.name;
  }
  EXPECT_EQ(SecurePrefs::GetString(world, keys::kUserNameId), "");
  EXPECT_EQ(SecurePrefs::GetString(world, keys::kVemraUserName), "");
  EXPECT_TRUE(device.prefs.entries().empty()) << "reading never fills the store";
}

struct FloatDefault {
  keys::ScrambledKey<float> key;
  float expected;
};

void PrintTo(const FloatDefault& c, std::ostream* os) {
  *os << c.key.name << " starts at " << c.expected;
}

class FreshUpgrades : public testing::TestWithParam<FloatDefault> {};

TEST_P(FreshUpgrades, ReadTheirMinimum) {
  PlayerDataWorld device;
  EXPECT_EQ(SecurePrefs::GetFloat(device.world, GetParam().key), GetParam().expected);
}

// The Rof keys start with opposite signs: -6.5 and -3.5 for the plain keys, 6.5 and 3.5 for their
// ForGuns partners, so one cannot stand in for the other.
INSTANTIATE_TEST_SUITE_P(
    Rows, FreshUpgrades,
    testing::Values(
        FloatDefault{keys::kSpeedUpgrade, 20.0f}, FloatDefault{keys::kRotationSpeedUpgrade, 5.0f},
        FloatDefault{keys::kHealthUpgrade, 100.0f}, FloatDefault{keys::kLongRangeDamage, 20.0f},
        FloatDefault{keys::kLongRangeRange, 150.0f}, FloatDefault{keys::kLongRangeRof, -6.5f},
        FloatDefault{keys::kLongRangeRofForGuns, 6.5f},
        FloatDefault{keys::kShortRangeDamage, 10.0f}, FloatDefault{keys::kShortRangeRange, 50.0f},
        FloatDefault{keys::kShortRangeRof, -3.5f}, FloatDefault{keys::kShortRangeRofForGuns, 3.5f},
        FloatDefault{keys::kBTN_SIZE, 1.0f}, FloatDefault{keys::kAIM_SENSITIVITY, 1.0f}));

TEST(FreshInstall, GunCountsAndSettingsReadTheirStartingValues) {
  PlayerDataWorld device;
  EXPECT_EQ(SecurePrefs::GetInt(device.world, keys::kNumbOfUpgrades), 0);
  EXPECT_EQ(SecurePrefs::GetInt(device.world, keys::kNumbLongRangeGuns), 2);
  EXPECT_EQ(SecurePrefs::GetInt(device.world, keys::kNumbLeftShortRangeGuns), 3);
  EXPECT_EQ(SecurePrefs::GetInt(device.world, keys::kNumbRightShortRangeGuns), 3);
  EXPECT_EQ(SecurePrefs::GetInt(device.world, keys::kQuality), 2);
}

class GoldOf35000 : public testing::TestWithParam<int> {};

TEST_P(GoldOf35000, ReadsBackWhateverTheDefault) {
  PlayerDataWorld device;
  SecurePrefs::SetInt(device.world, "ZLATO", 35000);
  EXPECT_EQ(SecurePrefs::GetInt(device.world, "ZLATO", GetParam()), 35000);
}

// Once an entry exists the default must play no part, even when it equals the stored value or is
// an int limit, so none of these may serve as a mark for a missing key.
INSTANTIATE_TEST_SUITE_P(Defaults, GoldOf35000, testing::Values(0, -1, 35000, INT_MIN, INT_MAX));

TEST(ScrambledEntry, KeyIsItsDigestAndValueIsBase64HidingNumberAndName) {
  PlayerDataWorld device;
  SecurePrefs::SetInt(device.world, "ZLATO", 35000);
  ASSERT_EQ(device.prefs.entries().size(), 1u);
  const auto& [stored_key, stored_value] = *device.prefs.entries().begin();
  EXPECT_EQ(stored_key, Crypt::GenerateMD5("ZLATO"));
  ASSERT_EQ(stored_key.size(), 32u);
  // The digest is the lookup key, so its letter case matters: lower-case digits would name a
  // different entry.
  EXPECT_EQ(stored_key.find_first_not_of("0123456789ABCDEF"), std::string::npos);
  const std::string& text = std::get<std::string>(stored_value);
  EXPECT_TRUE(crypto::Base64Decode(text).has_value());
  EXPECT_EQ(text.find("35000"), std::string::npos);
  EXPECT_EQ(text.find("ZLATO"), std::string::npos);
}

TEST(ScrambledEntry, PlainTextIsTheValueASpaceAndTheDevice) {
  PlayerDataWorld device("dev-42");
  const std::optional<std::string> stored = SecurePrefs::zamuljaj(device.world, "Otkljucan");
  ASSERT_TRUE(stored.has_value());
  // Decrypting by hand shows the joined form of value, space and identifier; odmuljaj also takes
  // the identifier off again.
  EXPECT_EQ(Crypt().Decrypt(*stored), "Otkljucan dev-42");
  EXPECT_EQ(SecurePrefs::odmuljaj(device.world, *stored), "Otkljucan");
}

// Both are well-known MD5 test values. Another digest or letter case would make entries already
// stored impossible to find.
TEST(ScrambledEntry, DigestOfAKeyNameIsUppercaseMd5) {
  EXPECT_EQ(Crypt::GenerateMD5(""), "D41D8CD98F00B204E9800998ECF8427E");
  EXPECT_EQ(Crypt::GenerateMD5("abc"), "900150983CD24FB0D6963F7D28E17F72");
}

struct FloatText {
  float value;
  std::string_view text;
};

void PrintTo(const FloatText& c, std::ostream* os) {
  *os << "stored as " << c.text;
}

class FloatsAsGeneralNumbers : public testing::TestWithParam<FloatText> {};

// A float is written in the fewest digits that read back as the same float: 20.0 becomes 20, and a
// third becomes 0.33333334.
TEST_P(FloatsAsGeneralNumbers, AreStoredAsShortestTextAndReadBackExactly) {
  PlayerDataWorld device;
  SecurePrefs::SetFloat(device.world, "SpeedUpgrade", GetParam().value);
  const std::string stored = device.prefs.GetString(Crypt::GenerateMD5("SpeedUpgrade"));
  EXPECT_EQ(SecurePrefs::odmuljaj(device.world, stored), GetParam().text);
  // The default of 99 equals no row's value, so a read that fell back to it would fail the test.
  EXPECT_EQ(SecurePrefs::GetFloat(device.world, "SpeedUpgrade", 99.0f), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Cases, FloatsAsGeneralNumbers,
                         testing::Values(FloatText{6.5f, "6.5"}, FloatText{20.0f, "20"},
                                         FloatText{-3.5f, "-3.5"}, FloatText{0.1f, "0.1"},
                                         FloatText{12.5f, "12.5"}, FloatText{0.0f, "0"},
                                         FloatText{9999.0f, "9999"},
                                         FloatText{1.0f / 3.0f, "0.33333334"}));

TEST(ScrambledEntry, TextsAndWholeNumbersRoundTrip) {
  PlayerDataWorld device;
  World& world = device.world;
  SecurePrefs::SetString(world, "TrenutniBrod", "empress");
  // An empty text is a real value: it reads back as empty and not as the default x.
  SecurePrefs::SetString(world, "UserNameId", "");
  SecurePrefs::SetInt(world, "NIVO", INT_MIN);
  SecurePrefs::SetInt(world, "W2026", -7);
  EXPECT_EQ(SecurePrefs::GetString(world, "TrenutniBrod", "Etruscan"), "empress");
  EXPECT_EQ(SecurePrefs::GetString(world, "UserNameId", "x"), "");
  EXPECT_EQ(SecurePrefs::GetInt(world, "NIVO", 1), INT_MIN);
  EXPECT_EQ(SecurePrefs::GetInt(world, "W2026", 0), -7);
  EXPECT_EQ(world.log().lines().size(), 0u);
}

// Both worlds use the same key pair, so the copied text decrypts, but the identifier after the
// space is not that of the second device. Such an entry reads as the text 0: gold gives 0, health
// 0.0 and nina the string 0, whatever default is passed.
TEST(ScrambledEntry, ValueCopiedFromAnotherDeviceReadsZeroNotTheDefault) {
  PlayerDataWorld first("device-first");
  PlayerDataWorld second("device-second");
  SecurePrefs::SetInt(first.world, "ZLATO", 35000);
  SecurePrefs::SetString(first.world, "nina", "Otkljucan");
  SecurePrefs::SetFloat(first.world, "HealthUpgrade", 400.0f);
  // Entries are copied raw, digest and encrypted text together, as if the preferences had been
  // carried to another device.
  for (const auto& [key, value] : first.prefs.entries()) {
    second.prefs.SetString(key, std::get<std::string>(value));
  }
  EXPECT_EQ(SecurePrefs::GetInt(second.world, "ZLATO", 5), 0);
  EXPECT_EQ(SecurePrefs::GetString(second.world, "nina", "Zakljucan"), "0");
  EXPECT_EQ(SecurePrefs::GetFloat(second.world, "HealthUpgrade", 100.0f), 0.0f);
  // The copied entry stays until the key is written here.
  SecurePrefs::SetInt(second.world, "ZLATO", 10);
  EXPECT_EQ(SecurePrefs::GetInt(second.world, "ZLATO", 5), 10);
}

// Three Worlds open the same folder in turn. The first stores gold 35000 and the ship nina; the
// second finds no identifier file, sets the progress aside and reads defaults; the third has both
// files back and reads the first one's values.
TEST(LostDeviceIdentifier, ProgressIsNotReadAsNothingNorWrittenOverAndComesBackWithIt) {
  namespace fs = std::filesystem;
  // The process id keeps test runs that go on side by side out of each other's folder.
  const fs::path folder =
      fs::path(testing::TempDir()) / ("broadside_lost_id_" + std::to_string(::getpid()));
  fs::remove_all(folder);
  auto Open = [&](World& world) -> Preferences& {
    return world.AddSystem<Preferences>(std::make_unique<FilePreferenceBackend>(folder),
                                        world.log());
  };
  {
    World world;
    Open(world);
    SecurePrefs::SetInt(world, "ZLATO", 35000);
    SecurePrefs::SetString(world, "TrenutniBrod", "nina");
  }
  const fs::path id_file = folder / FilePreferenceBackend::kDeviceIdFileName;
  fs::rename(id_file, folder / "saved_id");
  {
    World world;
    Preferences& prefs = Open(world);
    EXPECT_TRUE(prefs.progress_set_aside());
    EXPECT_EQ(prefs.progress_set_aside_text(), kProgressSetAsideText);
    EXPECT_EQ(SecurePrefs::GetString(world, keys::kTrenutniBrod), "Etruscan");
    bool told = false;
    for (const LogLine& line : world.log().lines()) {
      told = told || line.text.find("saved progress") != std::string::npos;
    }
    EXPECT_TRUE(told);
    // Goes into a new preferences file, while the old one with 35000 waits under its
    // .lost-device-id name.
    SecurePrefs::SetInt(world, "ZLATO", 10);
  }
  fs::rename(folder / "saved_id", id_file);
  // The rename replaces the new preferences.json, so the gold of 10 is dropped and the file set
  // aside is read again.
  fs::rename(folder / "preferences.json.lost-device-id", folder / "preferences.json");
  {
    World world;
    Preferences& prefs = Open(world);
    EXPECT_FALSE(prefs.progress_set_aside());
    EXPECT_EQ(SecurePrefs::GetInt(world, "ZLATO", 5), 35000);
    EXPECT_EQ(SecurePrefs::GetString(world, keys::kTrenutniBrod), "nina");
  }
  fs::remove_all(folder);
}

TEST(ScrambledEntry, AnotherKeyPairIsConfiguredPerWorld) {
  PlayerDataWorld device;
  // FromHex takes 64 hexadecimal digits for the key and 32 for the iv, two to a byte, so aa
  // becomes 0xaa. A wrong length or a character such as g gives an empty optional.
  const auto config = SecurePrefsConfig::FromHex(std::string(64, 'a'), std::string(32, 'b'));
  ASSERT_TRUE(config.has_value());
  EXPECT_EQ(config->key[0], 0xaa);
  EXPECT_EQ(config->iv[15], 0xbb);
  EXPECT_FALSE(SecurePrefsConfig::FromHex("abc", std::string(32, 'b')).has_value());
  EXPECT_FALSE(SecurePrefsConfig::FromHex(std::string(64, 'g'), std::string(32, 'b')).has_value());

  SecurePrefs::SetString(device.world, "TrenutniBrod", "nina");
  const std::string stored = device.prefs.GetString(Crypt::GenerateMD5("TrenutniBrod"));
  // Changing the pair makes this World's earlier entries unreadable: nina now reads as the default
  // with one log line, until it is written again under the new pair.
  device.world.Context<SecurePrefsConfig>() = *config;
  EXPECT_EQ(SecurePrefs::GetString(device.world, "TrenutniBrod", "Etruscan"), "Etruscan");
  EXPECT_EQ(device.world.log().lines().size(), 1u);
  SecurePrefs::SetString(device.world, "TrenutniBrod", "nina");
  EXPECT_NE(device.prefs.GetString(Crypt::GenerateMD5("TrenutniBrod")), stored);
  EXPECT_EQ(SecurePrefs::GetString(device.world, "TrenutniBrod", "Etruscan"), "nina");
}

// The stored member is a plain function pointer, so the lambdas in the table can capture nothing
// and get the cipher and the identifier as arguments.
struct Malformed {
  const char* what;
  // Builds the stored text from a cipher of this World's key pair and the device identifier.
  std::string (*stored)(const Crypt& crypt, const std::string& device);
};

void PrintTo(const Malformed& c, std::ostream* os) {
  *os << c.what;
}

class MalformedStoredValue : public testing::TestWithParam<Malformed> {};

// The same text goes under three keys, so the int, float and string reads each meet it. A read
// that fails adds its own log line, hence the counts 1, 2 and 3.
TEST_P(MalformedStoredValue, ReadsAsTheDefaultWithOneLogLine) {
  PlayerDataWorld device;
  World& world = device.world;
  const std::string stored = GetParam().stored(Crypt(), device.prefs.DeviceUniqueIdentifier());
  device.prefs.SetString(Crypt::GenerateMD5("ZLATO"), stored);
  device.prefs.SetString(Crypt::GenerateMD5("HealthUpgrade"), stored);
  device.prefs.SetString(Crypt::GenerateMD5("TrenutniBrod"), stored);

  EXPECT_EQ(SecurePrefs::GetInt(world, "ZLATO", 77), 77);
  ASSERT_EQ(world.log().lines().size(), 1u);
  EXPECT_NE(world.log().lines().back().text.find("\"ZLATO\""), std::string::npos);
  EXPECT_EQ(SecurePrefs::GetFloat(world, "HealthUpgrade", 100.0f), 100.0f);
  EXPECT_EQ(world.log().lines().size(), 2u);
  // The branch hangs on the wording of the case: this matches "not a number" but not "not Base64".
  // In that row the text decrypts and carries the right identifier, so a string read returns 12abc
  // and logs nothing.
  if (std::string_view(GetParam().what).starts_with("not a")) {
    EXPECT_EQ(SecurePrefs::GetString(world, "TrenutniBrod", "Etruscan"), "12abc");
    EXPECT_EQ(world.log().lines().size(), 2u) << "a text value needs no number";
  } else {
    EXPECT_EQ(SecurePrefs::GetString(world, "TrenutniBrod", "Etruscan"), "Etruscan");
    EXPECT_EQ(world.log().lines().size(), 3u);
  }
}

// The rows fail at successive stages: Base64 decoding, decryption, finding the space, reading the
// number. QUJD= has five characters, while padded Base64 comes in groups of four.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedStoredValue,
    testing::Values(Malformed{"not Base64",
                              [](const Crypt&, const std::string&) -> std::string {
                                return "this is not base64!";
                              }},
                    Malformed{
                        "bad padding",
                        [](const Crypt&, const std::string&) -> std::string { return "QUJD="; }},
                    Malformed{"does not decrypt",
                              [](const Crypt&, const std::string&) -> std::string {
                                // Proper Base64, but of bytes the cipher did not produce, so
                                // decoding succeeds and decryption fails.
                                return crypto::Base64Encode(crypto::Bytes(32, 0x5a));
                              }},
                    Malformed{"no space",
                              [](const Crypt& crypt, const std::string& device) -> std::string {
                                // Gives 35000device-1111, which decrypts but has no space to split
                                // at.
                                return *crypt.Encrypt("35000" + device);
                              }},
                    Malformed{"not a number",
                              [](const Crypt& crypt, const std::string& device) -> std::string {
                                return *crypt.Encrypt("12abc " + device);
                              }}),
    [](const testing::TestParamInfo<Malformed>& info) {
      // GoogleTest takes letters, digits and underscores in a test name, so "no space" becomes
      // no_space.
      std::string name = info.param.what;
      for (char& c : name) {
        if (c == ' ') c = '_';
      }
      return name;
    });

// A plain int sits where encrypted text is expected. It is not taken as gold: the read gives the
// default 3 and logs one line.
TEST(ScrambledEntry, NumberStoredUnderAScrambledKeyReadsAsTheDefault) {
  PlayerDataWorld device;
  device.prefs.SetInt(Crypt::GenerateMD5("ZLATO"), 35000);
  EXPECT_EQ(SecurePrefs::GetInt(device.world, "ZLATO", 3), 3);
  EXPECT_EQ(device.world.log().lines().size(), 1u);
}

// Months count from 1, so 12 gives W2026WDECEMBER, and a month outside the year, such as 13, gives
// an empty name.
TEST(KeyTable, PointsKeysCarryTheYearAndTheMonthInCapitals) {
  EXPECT_EQ(keys::YearlyPointsKeyName(2026), "W2026");
  EXPECT_EQ(keys::MonthlyPointsKeyName(2026, 1), "W2026WJANUARY");
  EXPECT_EQ(keys::MonthlyPointsKeyName(2026, 12), "W2026WDECEMBER");
  EXPECT_EQ(keys::MonthlyPointsKeyName(2026, 13), "");
  EXPECT_EQ(keys::ButtonPositionKeyName("LongRangBtn", 'x'), "LongRangBtnx");
  EXPECT_EQ(keys::ShipPanelKeyName(0), "ship0");
  EXPECT_EQ(keys::MapPanelKeyName(3), "map3");
}

}  // namespace
}  // namespace bs
