#pragma once

#include <string>

// GLSL ES 3.00 sources of the renderer's programs (WebGL 2 takes the same).
namespace bs::shaders {

// Meshes: "Standard" lit by the sun and the ambient light, "Unlit" in their own colours; both
// fogged, and cut at a plane when drawn into the sea's reflection.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kMeshAboveFragment;
// Meshes whose material has a main texture: unlit, tiled and offset by the material, blended
// by the texture's alpha, fogged.
extern const char* const kTexturedVertex;
extern const char* const kTexturedFragment;
// The sky gradient over the whole view, with the sun's disc.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// The sea: waves from a tile of slopes, the sky and the sun's sheen in the reflection, fog; the
// reflective sea adds the mirrored scene, the glittering one the sun's sparkles.
extern const char* const kSeaVertex;
std::string SeaFragment(bool reflective, bool glitter);
// Streamed triangles: interface rectangles and glyphs, pictures, particle billboards, ribbons,
// each look with a program of its own.
extern const char* const kFlatVertex;
enum class FlatLook { kInterface, kPicture, kParticle, kPlain };
std::string FlatFragment(FlatLook look);
// The 3D view drawn below the screen's size brought up to it, filtered.
extern const char* const kScreenVertex;
extern const char* const kUpscaleFragment;

}  // namespace bs::shaders
