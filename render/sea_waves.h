#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace bs {

// The sea's waves as a tile of surface slopes that repeats over the water, worked out on the CPU
// each frame and looked up by the sea's pixels: one texture read instead of five waves on every
// pixel, which a software GPU would pay for dearly.
//
// Five waves cross at odd angles, each shorter and lower than the last, and travel at the
// deep-water speed sqrt(g / k). Each fits a whole number of times across the tile, so the tile
// has no seams.
class SeaWaves {
 public:
  // Texels along each side of the tile.
  static constexpr int kTexels = 256;
  // The tile's side, in wave lengths of the longest wave.
  static constexpr float kTileInLengths = 64.0f / 9.0f;

  // The waves of a sea whose longest wave is `length` metres and whose waves rise `height`
  // metres above the mean.
  SeaWaves(float height, float length);

  float tileSize() const { return tile_size_; }
  // The steepest slope the waves can reach together; the texels hold slopes over it.
  float steepest() const { return steepest_; }

  // The slopes at `time` seconds: kTexels rows of kTexels texels from x = 0, z = 0, two bytes
  // each (x slope, z slope), 128 meaning level.
  void Fill(double time, std::vector<std::uint8_t>& texels) const;
  // The slope of the water at a place of the tile (in texels) and time, unrounded.
  void SlopeAt(int x, int z, double time, float& slope_x, float& slope_z) const;

 private:
  struct Wave {
    int across_x;  // whole waves across the tile along x
    int across_z;
    float tilt_x;  // the wave's steepness along its direction, split onto x and z
    float tilt_z;
    double turns_per_second;
  };
  // A whole number of turns across the tile, at each texel.
  struct Turning {
    Turning() = default;
    explicit Turning(int across);
    std::array<float, kTexels> cos{};
    std::array<float, kTexels> sin{};
  };
  Wave waves_[5];
  Turning along_x_[5];
  Turning along_z_[5];
  float tile_size_;
  float steepest_ = 0.0f;
};

}  // namespace bs
