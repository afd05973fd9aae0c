#pragma once

namespace bs {

class World;

// A stretch of open sea with a few rocks under a low sun: the place to try a ship out.
//   "Sea"      tag "Water", layer "Water", at the origin
//   "Rocks"    holds "Rock 1".."Rock 3", tag "Mountain", layer "Mountain"
//   "Sun"      the directional light, pitched down 50 degrees
//   "_Scripts" tag "_Scripts": reports the sandbox in the log once a second
void BuildSandboxScene(World& world);

}  // namespace bs
