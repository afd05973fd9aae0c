#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace bs {

class World;

// The game's sounds, made by our own synthesis at 44.1 kHz mono: the same samples every run.
namespace game_sounds {

inline constexpr int kSampleRate = 44100;

inline constexpr std::string_view kCannonShotClose1 = "CannonShotClose1";
inline constexpr std::string_view kCannonShotClose2 = "CannonShotClose2";
inline constexpr std::string_view kCannonShotFar1 = "CannonShotFar1";
inline constexpr std::string_view kCannonShotFar2 = "CannonShotFar2";
inline constexpr std::string_view kExplosion = "Explosion";
inline constexpr std::string_view kWaterSplash = "WaterSplash";
inline constexpr std::string_view kSeaAmbience = "SeaAmbience";  // loops seamlessly
inline constexpr std::string_view kShipRopes = "ShipRopes";      // rigging creak, loops
inline constexpr std::string_view kClick = "Click";
inline constexpr std::string_view kPurchase = "Purchase";
// The main menu's three music layers, each a seamless loop of the same bars in D minor: a
// slow swell of strings, a fiddle's tune over it, and a drum that the menu keeps silent.
inline constexpr std::string_view kMenuMusic1 = "MenuMusic1";
inline constexpr std::string_view kMenuMusic2 = "MenuMusic2";
inline constexpr std::string_view kMenuMusic3 = "MenuMusic3";

struct SoundInfo {
  std::string_view name;
  float length;  // seconds
  bool loops;
};

// Every sound with its length, in a fixed order.
std::span<const SoundInfo> Sounds();

// The samples of one sound (-1..1, mono, kSampleRate); empty for an unknown name.
std::vector<float> Synthesize(std::string_view name);

// The same samples, synthesized once per process on first use and never changed after, so that
// every World (peers in one test start many) reads them without paying for the synthesis again.
const std::vector<float>& SharedSamples(std::string_view name);

}  // namespace game_sounds

// Puts every game sound with its samples into the World's AudioClips under its name (a copy of
// the shared samples: cheap next to making them).
void RegisterGameSounds(World& world);

}  // namespace bs
