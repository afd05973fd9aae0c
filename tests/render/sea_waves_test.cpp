/*
 * Checks the byte tile that Fill writes against the exact slopes SlopeAt gives for the same texel
 * and time. The two are compared through Decode, so an error in the texel order, the byte range or
 * the wave sum shows as a mismatch. The other tests hold the tile to its seam and to its scaling
 * with length and height.
 */
#include "render/sea_waves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace bs {
namespace {

// Maps a byte back to a slope: 0 is -steepest, 255 is +steepest, and 128 lands just above zero, at
// steepest / 255.
float Decode(std::uint8_t texel, float steepest) {
  return (static_cast<float>(texel) / 255.0f * 2.0f - 1.0f) * steepest;
}

TEST(SeaWavesTest, TheTileHoldsTheWavesSlopesAtEveryTexelAndTime) {
  const SeaWaves waves(0.12f, 9.0f);
  // Shared by the three times, so Fill must set the size and not append.
  std::vector<std::uint8_t> texels;
  for (double time : {0.0, 7.25, 5400.5}) {
    waves.Fill(time, texels);
    ASSERT_EQ(texels.size(), static_cast<std::size_t>(SeaWaves::kTexels * SeaWaves::kTexels * 2));
    for (int z : {0, 17, 128, 255}) {
      for (int x : {0, 3, 200, 255}) {
        float sx = 0, sz = 0;
        waves.SlopeAt(x, z, time, sx, sz);
        const std::size_t at = (static_cast<std::size_t>(z) * SeaWaves::kTexels + x) * 2;
        // One step of a byte is 1/127.5 of the steepest slope.
        const float step = waves.steepest() / 127.0f;
        EXPECT_NEAR(Decode(texels[at], waves.steepest()), sx, step)
            << x << "," << z << " at " << time;
        EXPECT_NEAR(Decode(texels[at + 1], waves.steepest()), sz, step) << x << "," << z;
      }
    }
  }
}

TEST(SeaWavesTest, TheTileJoinsItselfWithoutASeam) {
  const SeaWaves waves(0.12f, 9.0f);
  for (int i : {0, 40, 255}) {
    float ax = 0, az = 0, bx = 0, bz = 0;
    waves.SlopeAt(i, 0, 3.0, ax, az);
    // Index kTexels is one past the last texel, where the repeated tile starts again at 0.
    waves.SlopeAt(i, SeaWaves::kTexels, 3.0, bx, bz);
    EXPECT_NEAR(ax, bx, 1e-4f);
    EXPECT_NEAR(az, bz, 1e-4f);
    waves.SlopeAt(0, i, 3.0, ax, az);
    waves.SlopeAt(SeaWaves::kTexels, i, 3.0, bx, bz);
    EXPECT_NEAR(ax, bx, 1e-4f);
    EXPECT_NEAR(az, bz, 1e-4f);
  }
}

TEST(SeaWavesTest, TheTileScalesWithTheWaveLengthAndTheSlopesWithTheHeight) {
  const SeaWaves calm(0.0f, 9.0f);
  const SeaWaves usual(0.12f, 9.0f);
  const SeaWaves long_swell(0.24f, 18.0f);
  EXPECT_FLOAT_EQ(calm.steepest(), 0.0f);
  EXPECT_NEAR(usual.tileSize(), 64.0f, 1e-3f);
  EXPECT_NEAR(long_swell.tileSize(), 128.0f, 1e-3f);
  // Twice as long and twice as high: as steep.
  EXPECT_NEAR(long_swell.steepest(), usual.steepest(), 1e-5f);
  std::vector<std::uint8_t> texels;
  calm.Fill(1.0, texels);
  for (std::uint8_t t : texels) ASSERT_EQ(t, 128);
}

}  // namespace
}  // namespace bs
