#pragma once

#include <string>
#include <string_view>

namespace bs::pref_keys {

// Every preference key of the game, with the value a reader gets when the key is absent.
// Scrambled keys go through SecurePrefs; plain keys are read and written as they are. The store
// is never pre-filled, so where two readers pass different defaults both are listed.

template <typename T>
struct Key {
  std::string_view name;
  T default_value;
};

template <typename T>
struct ScrambledKey : Key<T> {};
template <typename T>
struct PlainKey : Key<T> {};

// Progress (scrambled).
inline constexpr ScrambledKey<int> kZLATO{{"ZLATO", 0}};  // gold coins
inline constexpr ScrambledKey<int> kNIVO{{"NIVO", 1}};    // level: one per upgrade bought
inline constexpr ScrambledKey<std::string_view> kTrenutniBrod{{"TrenutniBrod", "Etruscan"}};

// Ownership flags of the five ships that are bought (scrambled); never set back.
inline constexpr std::string_view kOtkljucan = "Otkljucan";  // owned
inline constexpr std::string_view kZakljucan = "Zakljucan";  // not owned
inline constexpr ScrambledKey<std::string_view> kGreekScout{{"greek_scout", kZakljucan}};
inline constexpr ScrambledKey<std::string_view> kDyingGull{{"dying_gull", kZakljucan}};
inline constexpr ScrambledKey<std::string_view> kChineseJunk{{"chinese_junk", kZakljucan}};
inline constexpr ScrambledKey<std::string_view> kNina{{"nina", kZakljucan}};
inline constexpr ScrambledKey<std::string_view> kEmpress{{"empress", kZakljucan}};
inline constexpr ScrambledKey<std::string_view> kShipFlags[] = {kGreekScout, kDyingGull,
                                                                kChineseJunk, kNina, kEmpress};

// Upgrades (scrambled floats); the defaults are the values with no upgrade bought.
inline constexpr ScrambledKey<float> kSpeedUpgrade{{"SpeedUpgrade", 20.0f}};  // km/h, 20..35
inline constexpr ScrambledKey<float> kRotationSpeedUpgrade{{"RotationSpeedUpgrade", 5.0f}};
inline constexpr ScrambledKey<float> kHealthUpgrade{{"HealthUpgrade", 100.0f}};  // 100..400
inline constexpr ScrambledKey<float> kLongRangeDamage{{"LongRangeDamage", 20.0f}};
inline constexpr ScrambledKey<float> kLongRangeRange{{"LongRangeRange", 150.0f}};
inline constexpr ScrambledKey<float> kShortRangeDamage{{"ShortRangeDamage", 10.0f}};
inline constexpr ScrambledKey<float> kShortRangeRange{{"ShortRangeRange", 50.0f}};
// Reload times are stored negative (-6.5 with no upgrade, rising to -5; -3.5 to -2). The upgrade
// rows and the saved game read them signed; the guns read them with a positive default and use
// the absolute value.
inline constexpr ScrambledKey<float> kLongRangeRof{{"LongRangeRof", -6.5f}};
inline constexpr ScrambledKey<float> kLongRangeRofForGuns{{"LongRangeRof", 6.5f}};
inline constexpr ScrambledKey<float> kShortRangeRof{{"ShortRangeRof", -3.5f}};
inline constexpr ScrambledKey<float> kShortRangeRofForGuns{{"ShortRangeRof", 3.5f}};
inline constexpr ScrambledKey<int> kNumbOfUpgrades{{"NumbOfUpgrades", 0}};
// Ships the player's own ship has sunk in every battle, for the achievements panel (scrambled).
inline constexpr ScrambledKey<int> kSunkShips{{"SunkShips", 0}};

// Extra guns owned (scrambled).
inline constexpr ScrambledKey<int> kNumbLongRangeGuns{{"NumbLongRangeGuns", 2}};
inline constexpr ScrambledKey<int> kNumbLeftShortRangeGuns{{"NumbLeftShortRangeGuns", 3}};
inline constexpr ScrambledKey<int> kNumbRightShortRangeGuns{{"NumbRightShortRangeGuns", 3}};

// Settings (scrambled).
inline constexpr ScrambledKey<int> kQuality{{"Quality", 2}};  // 1 fast, 2 medium, 3 good
inline constexpr ScrambledKey<float> kBTN_SIZE{{"BTN_SIZE", 1.0f}};
inline constexpr ScrambledKey<float> kAIM_SENSITIVITY{{"AIM_SENSITIVITY", 1.0f}};
// A battle button's saved position: its name followed by "x" or "y"; 9999 means never moved.
inline constexpr float kButtonPositionDefault = 9999.0f;
inline std::string ButtonPositionKeyName(std::string_view button_name, char axis) {
  return std::string(button_name) + axis;
}

// Leaderboard points (scrambled ints, default 0): "W" + four-digit UTC year, and that followed by
// "W" + the UTC month in English capitals ("W2026WDECEMBER").
inline constexpr int kPointsDefault = 0;
std::string YearlyPointsKeyName(int year);
// An empty name for a month outside 1..12.
std::string MonthlyPointsKeyName(int year, int month);

// Backend account (scrambled strings).
inline constexpr ScrambledKey<std::string_view> kUserNameId{{"UserNameId", ""}};
inline constexpr ScrambledKey<std::string_view> kVemraUserName{{"VemraUserName", ""}};

// Plain keys.
inline constexpr PlainKey<std::string_view> kIME{{"IME", "Vavad786"}};  // the player's name
inline constexpr PlainKey<int> kTutorial{{"Tutorial", 0}};              // 1 once done or skipped
// Sound and music switches: the main menu reads 1 when absent, the battle readers 0.
inline constexpr PlainKey<int> kSoundsInMenu{{"Sounds", 1}};
inline constexpr PlainKey<int> kSounds{{"Sounds", 0}};
inline constexpr PlainKey<int> kMusicsInMenu{{"Musics", 1}};
inline constexpr PlainKey<int> kMusics{{"Musics", 0}};
inline constexpr PlainKey<int> kRank{{"rank", 1}};
inline constexpr PlainKey<int> kCurrentShipSelected{{"CurrentShipSelected", 0}};  // 0..5
// Bought on the selection panels: "ship" or "map" followed by the index, 1 = bought.
inline constexpr int kPanelFlagDefault = 0;
inline std::string ShipPanelKeyName(int index) {
  return "ship" + std::to_string(index);
}
inline std::string MapPanelKeyName(int index) {
  return "map" + std::to_string(index);
}
inline constexpr PlainKey<int> kCurrentMap{{"CurrentMap", 0}};
inline constexpr PlainKey<int> kSelectedLevel{{"SelectedLevel", 0}};
// Absent until the level screen first opens, which then sets it to 1.
inline constexpr PlainKey<int> kUnlockedLevels{{"UnlockedLevels", 1}};
inline constexpr PlainKey<int> kTipIndex{{"tipIndex", 0}};
// UTC date-time text; when absent the reader takes the current UTC time minus one hour.
inline constexpr std::string_view kLastVideoTime = "LastVideoTime";
inline constexpr PlainKey<int> kRewardKey{{"RewardKey", 0}};
inline constexpr PlainKey<std::string_view> kIsLoggedIn{{"isLoggedIn", "false"}};
// "done" once the account migration has run; absent before.
inline constexpr std::string_view kMigrate = "Migrate";
inline constexpr std::string_view kMigrateDone = "done";

}  // namespace bs::pref_keys
