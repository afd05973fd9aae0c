#include "render/sea_waves.h"

#include <algorithm>
#include <cmath>

namespace bs {
namespace {

constexpr double kTurn = 2.0 * 3.14159265358979;
constexpr double kGravity = 9.81;

// Whole waves across a tile of 64 longest-wave-ninths: lengths 9.05, 5.47, 3.48, 2.44 and 1.56
// of those ninths, heading east by north-east, north by north-west, south-east, west by south
// and north by north-east.
constexpr int kAcross[5][2] = {{7, 1}, {-4, 11}, {13, -13}, {-25, -8}, {13, 39}};

// The angle of a whole number of turns across the tile at texel `i`, on the unit circle.
struct Turning {
  std::vector<float> cos;
  std::vector<float> sin;
};
Turning Around(int across, double start_turns) {
  Turning t;
  t.cos.resize(SeaWaves::kTexels);
  t.sin.resize(SeaWaves::kTexels);
  for (int i = 0; i < SeaWaves::kTexels; ++i) {
    const double turns = start_turns + static_cast<double>(across) * i / SeaWaves::kTexels;
    t.cos[i] = static_cast<float>(std::cos(kTurn * turns));
    t.sin[i] = static_cast<float>(std::sin(kTurn * turns));
  }
  return t;
}

std::uint8_t Encode(float slope, float steepest) {
  const float unit = steepest > 0.0f ? slope / steepest : 0.0f;
  return static_cast<std::uint8_t>(std::lround(std::clamp(unit * 127.5f + 127.5f, 0.0f, 255.0f)));
}

}  // namespace

SeaWaves::SeaWaves(float height, float length) {
  height = std::max(0.0f, height);
  length = std::max(0.1f, length);
  tile_size_ = length * kTileInLengths;
  for (int i = 0; i < 5; ++i) {
    Wave& w = waves_[i];
    w.across_x = kAcross[i][0];
    w.across_z = kAcross[i][1];
    const double across = std::hypot(static_cast<double>(w.across_x), w.across_z);
    const double k = kTurn * across / tile_size_;  // radians per metre
    // Waves of one height ratio to their length are equally steep: the steepness is the
    // height's share of a radian of the wave.
    const double wave_height = height * (tile_size_ / across) / length;
    const double steepness = wave_height * k;
    w.tilt_x = static_cast<float>(steepness * w.across_x / across);
    w.tilt_z = static_cast<float>(steepness * w.across_z / across);
    w.turns_per_second = std::sqrt(kGravity * k) / kTurn;
    steepest_ += static_cast<float>(steepness);
  }
}

void SeaWaves::SlopeAt(int x, int z, double time, float& slope_x, float& slope_z) const {
  slope_x = slope_z = 0.0f;
  for (const Wave& w : waves_) {
    const double turns =
        (static_cast<double>(w.across_x) * x + static_cast<double>(w.across_z) * z) / kTexels -
        w.turns_per_second * time;
    const float c = static_cast<float>(std::cos(kTurn * turns));
    slope_x += w.tilt_x * c;
    slope_z += w.tilt_z * c;
  }
}

void SeaWaves::Fill(double time, std::vector<std::uint8_t>& texels) const {
  // cos(a + b) = cos a cos b - sin a sin b: one table along x and one along z per wave, the
  // time folded into the z table, and each texel costs two products per wave.
  Turning along_x[5];
  Turning along_z[5];
  for (int i = 0; i < 5; ++i) {
    // Only the part of a turn matters, kept small so the angle stays exact late in a battle.
    const double travelled = waves_[i].turns_per_second * time;
    along_x[i] = Around(waves_[i].across_x, 0.0);
    along_z[i] = Around(waves_[i].across_z, std::floor(travelled) - travelled);
  }
  texels.resize(static_cast<std::size_t>(kTexels) * kTexels * 2);
  std::vector<float> sx(kTexels);
  std::vector<float> sz(kTexels);
  for (int z = 0; z < kTexels; ++z) {
    std::fill(sx.begin(), sx.end(), 0.0f);
    std::fill(sz.begin(), sz.end(), 0.0f);
    for (int i = 0; i < 5; ++i) {
      const float cz = along_z[i].cos[z];
      const float snz = along_z[i].sin[z];
      const float* cx = along_x[i].cos.data();
      const float* snx = along_x[i].sin.data();
      const float tx = waves_[i].tilt_x;
      const float tz = waves_[i].tilt_z;
      for (int x = 0; x < kTexels; ++x) {
        const float c = cx[x] * cz - snx[x] * snz;
        sx[x] += tx * c;
        sz[x] += tz * c;
      }
    }
    std::uint8_t* row = texels.data() + static_cast<std::size_t>(z) * kTexels * 2;
    for (int x = 0; x < kTexels; ++x) {
      row[x * 2] = Encode(sx[x], steepest_);
      row[x * 2 + 1] = Encode(sz[x], steepest_);
    }
  }
}

}  // namespace bs
