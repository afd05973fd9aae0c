#include "render/sea_waves.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace bs {
namespace {

constexpr double kTurn = 2.0 * 3.14159265358979;
constexpr double kGravity = 9.81;

// Whole waves across a tile of 64 longest-wave-ninths: lengths 9.05, 5.47, 3.48, 2.44 and 1.56
// of those ninths, heading east by north-east, north by north-west, south-east, west by south
// and north by north-east.
constexpr int kAcross[5][2] = {{7, 1}, {-4, 11}, {13, -13}, {-25, -8}, {13, 39}};

}  // namespace

SeaWaves::SeaWaves(float height, float length) {
  height = std::max(0.0f, height);
  length = std::max(0.1f, length);
  tile_size_ = length * kTileInLengths;
  // Each wave rises in proportion to its length, so all are equally steep: the height over a
  // radian of the longest wave.
  const double steepness = kTurn * height / length;
  for (int i = 0; i < 5; ++i) {
    Wave& w = waves_[i];
    w.across_x = kAcross[i][0];
    w.across_z = kAcross[i][1];
    const double across = std::hypot(static_cast<double>(w.across_x), w.across_z);
    const double k = kTurn * across / tile_size_;  // radians per metre
    w.tilt_x = static_cast<float>(steepness * w.across_x / across);
    w.tilt_z = static_cast<float>(steepness * w.across_z / across);
    w.turns_per_second = std::sqrt(kGravity * k) / kTurn;
    steepest_ += static_cast<float>(steepness);
    along_x_[i] = Turning(w.across_x);
    along_z_[i] = Turning(w.across_z);
  }
}

SeaWaves::Turning::Turning(int across) {
  for (int i = 0; i < kTexels; ++i) {
    const double angle = kTurn * across * i / kTexels;
    cos[i] = static_cast<float>(std::cos(angle));
    sin[i] = static_cast<float>(std::sin(angle));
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
  // cos(a + b - t) = cos a cos(b - t) - sin a sin(b - t): per wave, a table along x and one
  // along z turned by the time, and each texel costs two products per wave.
  std::array<std::array<float, kTexels>, 5> cos_z;
  std::array<std::array<float, kTexels>, 5> sin_z;
  for (int i = 0; i < 5; ++i) {
    // Only the part of a turn matters, kept small so the angle stays exact late in a battle.
    const double travelled = waves_[i].turns_per_second * time;
    const double back = kTurn * (std::floor(travelled) - travelled);
    const float c = static_cast<float>(std::cos(back));
    const float sn = static_cast<float>(std::sin(back));
    for (int z = 0; z < kTexels; ++z) {
      cos_z[i][z] = along_z_[i].cos[z] * c - along_z_[i].sin[z] * sn;
      sin_z[i][z] = along_z_[i].sin[z] * c + along_z_[i].cos[z] * sn;
    }
  }
  texels.resize(static_cast<std::size_t>(kTexels) * kTexels * 2);
  const float scale = steepest_ > 0.0f ? 127.5f / steepest_ : 0.0f;
  std::array<float, kTexels> sx;
  std::array<float, kTexels> sz;
  for (int z = 0; z < kTexels; ++z) {
    sx.fill(0.0f);
    sz.fill(0.0f);
    for (int i = 0; i < 5; ++i) {
      const float cz = cos_z[i][z];
      const float snz = sin_z[i][z];
      const float* cx = along_x_[i].cos.data();
      const float* snx = along_x_[i].sin.data();
      const float tx = waves_[i].tilt_x * scale;
      const float tz = waves_[i].tilt_z * scale;
      for (int x = 0; x < kTexels; ++x) {
        const float c = cx[x] * cz - snx[x] * snz;
        sx[x] += tx * c;
        sz[x] += tz * c;
      }
    }
    // Level water is 127.5, rounded up; the waves together never pass the steepest slope.
    std::uint8_t* row = texels.data() + static_cast<std::size_t>(z) * kTexels * 2;
    for (int x = 0; x < kTexels; ++x) {
      row[x * 2] = static_cast<std::uint8_t>(std::clamp(sx[x] + 128.0f, 0.0f, 255.0f));
      row[x * 2 + 1] = static_cast<std::uint8_t>(std::clamp(sz[x] + 128.0f, 0.0f, 255.0f));
    }
  }
}

}  // namespace bs
