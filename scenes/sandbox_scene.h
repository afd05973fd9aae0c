#pragma once

namespace bs {

class World;

// A stretch of open sea with a few rocks under a low sun: the place to try a ship out.
//   "WaterProDaytime"  the sea: tag "Water", layer "Water", at the origin
//   "Rocks"    holds "Rock 1".."Rock 3", tag "Mountain", layer "Mountain"
//   "Sun"      the directional light, pitched down 50 degrees
//   "_Scripts" tag "_Scripts": reports the sandbox in the log once a second
// A World without a networking service of its own also gets a small offline battle: an offline
// room, input, the effect pools, "Main Camera" with its "Croshair", the online battle screen
// (throttle at full), the captain names, the player's ship of "TrenutniBrod" with its camera
// input and four AI ships with captains; the final scoreboard goes to the log when the app quits.
void BuildSandboxScene(World& world);

}  // namespace bs
