#pragma once

#include <string_view>

namespace bs {

class World;

// A stretch of open sea with a few rocks under a low sun: the place to try a ship out.
//   "WaterProDaytime"  the sea: tag "Water", layer "Water", at the origin
//   "Rocks"    holds "Rock 1".."Rock 3", tag "Mountain", layer "Mountain"
//   "Sun"      the directional light, pitched down 50 degrees
//   "_Scripts" tag "_Scripts": reports the sandbox in the log once a second
// Loaded as the game's Sandbox, or in a World without a networking service of its own, it also
// gets a small offline battle on the World's networking service in offline mode (one of its own
// when the World has none): an offline room, input, the effect pools, "Main Camera" with its
// "Croshair", the online battle screen (throttle at full), the captain names, the player's ship
// of "TrenutniBrod" with its camera input (on autopilot when the World asks for it) and four AI
// ships with captains; the final scoreboard goes to the log when the app quits.
void BuildSandboxScene(World& world);

// The name the game registers it under.
inline constexpr std::string_view kSandboxScene = "Sandbox";

}  // namespace bs
