#pragma once

// GLSL ES 3.00 sources of the renderer's programs (WebGL 2 takes the same).
namespace bs::shaders {

// Meshes: "Standard" lit by the sun and the ambient light, "Unlit" in their own colours; both
// fogged, and cut at a plane when drawn into the sea's reflection.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kMeshAboveFragment;
// The sky gradient over the whole view, with the sun's disc.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// The sea: waves from a tile of slopes, sky or mirrored scene in the reflection, sun glitter,
// fog.
extern const char* const kSeaVertex;
extern const char* const kSeaFragment;
// Streamed triangles: interface rectangles and glyphs, particle billboards, ribbons.
extern const char* const kFlatVertex;
extern const char* const kFlatFragment;

}  // namespace bs::shaders
