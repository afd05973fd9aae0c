/*
 * Checks the synthesized game sounds as raw samples and as clips registered in a world. The sample
 * tests look at length, loudness, smooth ends, repeatability and brightness; the clip tests check
 * that registering fills clips by name and that separate worlds get separate clips with equal
 * samples. Most tests walk the whole sound list, so a new entry is covered as soon as it is
 * listed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "content/sounds/game_sounds.h"
#include "engine/audio/audio_clips.h"
#include "engine/core/world.h"

namespace bs {
namespace {

// Returns the largest absolute sample, or 0 for an empty sound.
float Peak(const std::vector<float>& s) {
  float peak = 0.0f;
  for (float v : s) peak = std::max(peak, std::abs(v));
  return peak;
}

TEST(GameSounds, EverySoundHasItsLengthAndStaysWithinFullScale) {
  for (const game_sounds::SoundInfo& info : game_sounds::Sounds()) {
    const std::string what(info.name);
    std::vector<float> s = game_sounds::Synthesize(info.name);
    EXPECT_EQ(static_cast<long>(s.size()), std::lround(info.length * game_sounds::kSampleRate))
        << what;
    // This has to be checked apart from the peak: std::max(peak, NaN) keeps peak, so a NaN sample
    // would slip through Peak unnoticed.
    for (float v : s) ASSERT_TRUE(std::isfinite(v)) << what;
    EXPECT_LE(Peak(s), 1.0f) << what;
    EXPECT_GT(Peak(s), 0.3f) << what << " is audible";
    // Nothing clicks at the start or the end; a loop's seam is as smooth as its wave.
    EXPECT_LT(std::abs(s.front()), 0.02f) << what;
    EXPECT_LT(std::abs(s.back()), 0.02f) << what;
    if (info.loops) {
      // Stricter than the two checks above: ends of 0.015 and -0.015 each pass alone, but looping
      // would jump by 0.03.
      EXPECT_LT(std::abs(s.back() - s.front()), 0.02f) << what;
    }
  }
}

TEST(GameSounds, SoundsAreTheSameEveryTime) {
  for (const game_sounds::SoundInfo& info : game_sounds::Sounds()) {
    EXPECT_EQ(game_sounds::Synthesize(info.name), game_sounds::Synthesize(info.name)) << info.name;
  }
  EXPECT_NE(game_sounds::Synthesize(game_sounds::kCannonShotClose1),
            game_sounds::Synthesize(game_sounds::kCannonShotClose2));
  // An unknown name gives an empty sound instead of failing.
  EXPECT_TRUE(game_sounds::Synthesize("Trumpet").empty());
}

// The loudness-weighted mean frequency of a sound, from how fast it changes against how loud it
// is: a rough measure of how bright it sounds.
float Brightness(const std::vector<float>& s) {
  // For a sine of frequency f well below the sample rate, neighbouring samples differ by about 2
  // pi f / rate times the amplitude. The root of change over level is then 2 pi f / rate, and the
  // last line turns that back into f. The sound must not be silent or empty, or this divides 0 by
  // 0.
  double change = 0.0, level = 0.0;
  for (std::size_t i = 1; i < s.size(); ++i) {
    change += (s[i] - s[i - 1]) * (s[i] - s[i - 1]);
    level += s[i] * s[i];
  }
  return static_cast<float>(std::sqrt(change / level) * game_sounds::kSampleRate / 6.2831853);
}

TEST(GameSounds, AFarShotSoundsDullerThanANearOne) {
  // The near shot must be more than twice as bright, so a slight difference is not enough.
  EXPECT_LT(2.0f * Brightness(game_sounds::Synthesize(game_sounds::kCannonShotFar1)),
            Brightness(game_sounds::Synthesize(game_sounds::kCannonShotClose1)));
  EXPECT_LT(2.0f * Brightness(game_sounds::Synthesize(game_sounds::kCannonShotFar2)),
            Brightness(game_sounds::Synthesize(game_sounds::kCannonShotClose2)));
}

TEST(GameSounds, RegisteringFillsTheWorldsClipsByName) {
  World world;
  // Templates may name a clip before its samples exist; registering fills that very clip.
  AudioClipHandle early = AudioClips::Of(world).Register(game_sounds::kExplosion, 2.5f);
  RegisterGameSounds(world);
  for (const game_sounds::SoundInfo& info : game_sounds::Sounds()) {
    AudioClipHandle clip = AudioClips::Of(world).Find(info.name);
    ASSERT_NE(clip, nullptr) << info.name;
    EXPECT_EQ(clip->frequency, game_sounds::kSampleRate);
    EXPECT_EQ(clip->channels, 1);
    EXPECT_NEAR(clip->length, info.length, 1e-3f) << info.name;
    EXPECT_FALSE(clip->samples.empty()) << info.name;
  }
  // The handle taken before registering must still be the world's clip, or whoever kept it would
  // hold one that never gets samples.
  EXPECT_EQ(AudioClips::Of(world).Find(game_sounds::kExplosion), early);
}

TEST(GameSounds, SharedSamplesAreMadeOnceAndAreTheSynthesizedOnes) {
  for (const game_sounds::SoundInfo& info : game_sounds::Sounds()) {
    const std::vector<float>& shared = game_sounds::SharedSamples(info.name);
    // Comparing addresses shows that the second call returns the same vector and not an equal
    // copy.
    EXPECT_EQ(&shared, &game_sounds::SharedSamples(info.name)) << info.name;
    EXPECT_EQ(shared, game_sounds::Synthesize(info.name)) << info.name;
  }
  EXPECT_TRUE(game_sounds::SharedSamples("Trumpet").empty());
}

TEST(GameSounds, EveryWorldHearsTheSameSamples) {
  World first;
  World second;
  RegisterGameSounds(first);
  RegisterGameSounds(second);
  for (const game_sounds::SoundInfo& info : game_sounds::Sounds()) {
    AudioClipHandle a = AudioClips::Of(first).Find(info.name);
    AudioClipHandle b = AudioClips::Of(second).Find(info.name);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b) << "each World keeps its own clips";
    EXPECT_EQ(a->samples, b->samples) << info.name;
  }
}

}  // namespace
}  // namespace bs
