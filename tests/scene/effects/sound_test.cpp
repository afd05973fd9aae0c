/*
 * Checks three sound components against an in-memory preference store: the sea whose volume
 * follows its height, the ambience that fades in, and the effect that picks a random clip. The
 * fixture owns the world and the preferences, so a test can change the music switch before or
 * after a sound starts. The volumes are read at chosen moments between the components' updates.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/prefs/memory_preference_backend.h"
#include "engine/prefs/preferences.h"
#include "game/data/pref_keys.h"
#include "game/effects/ocean_sound.h"
#include "game/effects/particle_play_random_sound.h"
#include "game/effects/sound_ambient_fade_in.h"

namespace bs {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class SoundScene : public testing::Test {
 protected:
  SoundScene() {
    prefs =
        &world.AddSystem<Preferences>(std::make_unique<MemoryPreferenceBackend>("d"), world.log());
  }
  // Starts at full volume, so a quieter reading must come from the sea component, which is added
  // after the source it controls.
  AudioSource* Sea(float height) {
    GameObject* sea = world.CreateObject("OceanSound");
    sea->transform().SetPosition({0, height, 0});
    auto* source = sea->AddComponent<AudioSource>();
    source->SetVolume(1.0f);
    sea->AddComponent<OceanSound>();
    return source;
  }

  World world;
  Preferences* prefs = nullptr;
};

TEST_F(SoundScene, TheSeaIsQuieterTheHigherItIsHeardAndSilentFrom100Metres) {
  prefs->SetInt(pref_keys::kMusics.name, 1);
  struct Case {
    float height;
    float volume;
  };
  // The volume is 0.1 * (1 - height / 100), so 50 m gives 0.05, and from 100 m up it stays at
  // zero.
  for (const Case c : {Case{0, 0.1f}, Case{50, 0.05f}, Case{100, 0.0f}, Case{150, 0.0f}}) {
    SCOPED_TRACE(c.height);
    AudioSource* sea = Sea(c.height);
    world.StepFrames(1, kFrame);
    EXPECT_NEAR(sea->volume(), c.volume, 1e-6f);
    EXPECT_TRUE(sea->isActiveAndEnabled());
  }
  AudioSource* rising = Sea(0);
  world.StepFrames(1, kFrame);
  rising->transform().SetPosition({0, 80, 0});
  // The next update is a tenth of a second after the first, so the old volume still holds here.
  // After the further 0.1 s, a height of 80 m gives 0.1 * 0.2 = 0.02.
  world.StepSeconds(0.05f);
  EXPECT_NEAR(rising->volume(), 0.1f, 1e-6f) << "it follows the height ten times a second";
  world.StepSeconds(0.1f);
  EXPECT_NEAR(rising->volume(), 0.02f, 1e-6f);
}

TEST_F(SoundScene, WithMusicOffAtTheStartTheSeaStaysSilentEvenWhenMusicComesOnLater) {
  // The first pass leaves the music switch absent and the second stores it as off; both must
  // silence the sea.
  for (bool stored_off : {false, true}) {
    if (stored_off) prefs->SetInt(pref_keys::kMusics.name, 0);
    AudioSource* sea = Sea(0);
    world.StepFrames(1, kFrame);
    EXPECT_EQ(sea->volume(), 0.0f);
    EXPECT_FALSE(sea->enabled());
    prefs->SetInt(pref_keys::kMusics.name, 1);
    // A second is long enough for about ten updates, so the sea would be heard if the switch were
    // read again after the start.
    world.StepSeconds(1.0f);
    EXPECT_EQ(sea->volume(), 0.0f) << (stored_off ? "stored off" : "absent");
    EXPECT_FALSE(sea->enabled());
    prefs->DeleteKey(pref_keys::kMusics.name);
  }
}

TEST_F(SoundScene, EverySoundOfAnObjectFadesInOverFiveSecondsToItsOwnVolume) {
  GameObject* ambience = world.CreateObject("Ambience");
  auto* loud = ambience->AddComponent<AudioSource>();
  loud->SetVolume(0.8f);
  auto* soft = ambience->AddComponent<AudioSource>();
  soft->SetVolume(0.4f);
  // Added after both volumes are set, since those are the levels the fade has to reach.
  ambience->AddComponent<SoundAmbientFadeIn>();
  world.StepFrames(1, kFrame);
  EXPECT_LT(loud->volume(), 0.01f);
  // The frame already stepped is subtracted, so this is 2.5 s into a five-second fade and both
  // sounds are at half their own volume.
  world.StepSeconds(2.5f - kFrame);
  EXPECT_NEAR(loud->volume(), 0.4f, 0.01f);
  EXPECT_NEAR(soft->volume(), 0.2f, 0.01f);
  world.StepSeconds(2.6f);
  EXPECT_GE(soft->volume(), 0.4f) << "the last step may overshoot a little";
  EXPECT_LT(soft->volume(), 0.41f);
  // A fade still running would overwrite this value, so its survival shows that the fade has
  // stopped.
  soft->SetVolume(0.1f);
  world.StepSeconds(1.0f);
  EXPECT_EQ(soft->volume(), 0.1f) << "the fade is over";
}

TEST_F(SoundScene, AnEffectPlaysOneOfItsClipsChosenAtRandom) {
  AudioClips& clips = AudioClips::Of(world);
  const std::vector<AudioClipHandle> candidates = {clips.Register("ShotA", 1.0f),
                                                   clips.Register("ShotB", 1.0f)};
  std::set<const AudioClip*> heard;
  // With two equally likely clips, twenty draws miss one of them about once in 524288 runs.
  for (int effect = 0; effect < 20; ++effect) {
    GameObject* object = world.CreateObject("Shot");
    auto* source = object->AddComponent<AudioSource>();
    object->AddComponent<ParticlePlayRandomSound>()->Clips = candidates;
    world.StepFrames(1, kFrame);
    ASSERT_TRUE(source->clip());
    EXPECT_TRUE(source->isPlaying());
    heard.insert(source->clip().get());
  }
  EXPECT_EQ(heard.size(), 2u) << "both clips come up";
}

}  // namespace
}  // namespace bs
