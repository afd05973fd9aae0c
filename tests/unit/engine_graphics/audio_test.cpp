/*
 * Plays sounds through an AudioSource without any sound device in the test and reads back what the
 * world's AudioMixer noted: a record of play, one-shot, stop and end entries, and the voices still
 * sounding. Clips are registered by name and length alone in AudioClips, which is enough to time
 * them. Time moves only when a test steps the world, so it can be worked out in frames exactly
 * when a sound must end.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/graphics/camera.h"

namespace bs {
namespace {

using Kind = AudioMixer::RecordEntry::Kind;

// One frame is a tenth of a second, so a clip's length times ten is its length in frames at normal
// pitch.
constexpr float kDt = 0.1f;

// Play on awake is switched off so that whatever the record holds comes from the test's own calls.
AudioSource* SilentSource(World& world, const char* name = "Ship") {
  GameObject* object = world.CreateObject(name);
  auto* source = object->AddComponent<AudioSource>();
  source->SetPlayOnAwake(false);
  return source;
}

int CountOf(const AudioMixer& mixer, Kind kind, const std::string& clip) {
  int n = 0;
  // The comparison adds 1 for an entry that matches in both kind and clip, and 0 otherwise.
  for (const auto& entry : mixer.record()) n += entry.kind == kind && entry.clip == clip;
  return n;
}

TEST(AudioTest, OneShotsAreRecordedLayeredAndEndByThemselves) {
  World world;
  AudioClipHandle boom = AudioClips::Of(world).Register("Explosion", 0.5f);
  AudioSource* source = SilentSource(world);
  source->SetVolume(0.8f);
  source->PlayOneShot(boom, 0.5f);
  world.StepFrames(2, kDt);
  // The second shot starts 0.2 s into the first and must not cut it short. The first then has 0.3
  // s left, the three frames stepped below, and the second ends two frames after it.
  source->PlayOneShot(boom);
  EXPECT_EQ(source->oneShotsPlaying(), 2);
  EXPECT_FALSE(source->isPlaying()) << "one-shots are not the source's clip";

  const AudioMixer& mixer = AudioMixer::Of(world);
  ASSERT_EQ(mixer.record().size(), 2u);
  EXPECT_EQ(mixer.record()[0].kind, Kind::kOneShot);
  EXPECT_EQ(mixer.record()[0].object, "Ship");
  // A one-shot's volume is the source's times its own scale: 0.8 * 0.5 = 0.4, and 0.8 for the
  // second, whose scale is left at 1.
  EXPECT_FLOAT_EQ(mixer.record()[0].volume, 0.4f);
  EXPECT_FLOAT_EQ(mixer.record()[1].volume, 0.8f);

  world.StepFrames(3, kDt);
  EXPECT_EQ(source->oneShotsPlaying(), 1) << "the first ended after its half second";
  world.StepFrames(2, kDt);
  EXPECT_EQ(source->oneShotsPlaying(), 0);
  EXPECT_EQ(CountOf(mixer, Kind::kEnd, "Explosion"), 2);
  // Ended one-shots must leave the list of voices as well as write their end entries.
  EXPECT_TRUE(mixer.voices().empty());
}

TEST(AudioTest, LoopingClipPlaysUntilStopped) {
  World world;
  AudioClips::Of(world).Register("Ocean", 1.0f);
  AudioSource* source = SilentSource(world, "Sea");
  source->SetClip("Ocean");
  source->SetLoop(true);
  source->Play();
  world.StepFrames(35, kDt);
  EXPECT_TRUE(source->isPlaying());
  // 35 frames are 3.5 s; a one-second loop has wrapped three times and stands at 0.5.
  EXPECT_NEAR(source->time(), 0.5f, 1e-3f);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  const AudioMixer& mixer = AudioMixer::Of(world);
  EXPECT_EQ(CountOf(mixer, Kind::kPlay, "Ocean"), 1);
  EXPECT_TRUE(mixer.record().front().loop);
  EXPECT_EQ(CountOf(mixer, Kind::kStop, "Ocean"), 1);
  // Wrapping round is neither an end nor a new play, so a loop shows just one play and one stop.
  EXPECT_EQ(CountOf(mixer, Kind::kEnd, "Ocean"), 0);
}

TEST(AudioTest, ClipPlaysOnceForItsLengthAndPlayRestartsIt) {
  World world;
  AudioClips::Of(world).Register("Click", 0.3f);
  AudioSource* source = SilentSource(world, "Button");
  source->SetClip("Click");
  source->Play();
  world.StepFrames(2, kDt);
  EXPECT_TRUE(source->isPlaying());
  source->Play();
  EXPECT_FLOAT_EQ(source->time(), 0.0f) << "Play starts the clip over";
  // By now 0.4 s have passed since the first Play, more than the clip's 0.3, so it sounds only
  // because the second Play set it back to zero.
  world.StepFrames(2, kDt);
  EXPECT_TRUE(source->isPlaying());
  world.Step(kDt);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(CountOf(AudioMixer::Of(world), Kind::kPlay, "Click"), 2);
}

TEST(AudioTest, PitchSpeedsTheClipAndPauseDoesNotHoldIt) {
  World world;
  AudioClips::Of(world).Register("Rope", 1.0f);
  AudioSource* source = SilentSource(world);
  source->SetClip("Rope");
  source->SetPitch(2.0f);
  source->Play();
  world.time().SetTimeScale(0.0f);
  // At pitch 2 the one-second clip lasts 0.5 s: four frames cover 0.8 of it and the fifth finishes
  // it. The time scale is zero throughout, so clips must advance on unscaled time.
  world.StepFrames(4, kDt);
  EXPECT_TRUE(source->isPlaying());
  world.Step(kDt);
  EXPECT_FALSE(source->isPlaying()) << "a second of sound at double speed, paused game or not";
}

TEST(AudioTest, SoundObjectPlaysOnAwakeAndStopsWithItsObject) {
  World world;
  AudioClips::Of(world).Register("Splash", 2.0f);
  AudioSource* source = nullptr;
  {
    // The scope holds back waking until its closing brace. Without it the source would wake inside
    // AddComponent, before SetClip had given it anything to play.
    World::BuildScope build(world);
    GameObject* object = world.CreateObject("WaterSplashSound");
    source = object->AddComponent<AudioSource>();
    source->SetClip("Splash");
  }
  EXPECT_TRUE(source->isPlaying());
  source->gameObject().SetActive(false);
  EXPECT_FALSE(source->isPlaying());
  source->gameObject().SetActive(true);
  EXPECT_TRUE(source->isPlaying()) << "plays again each time it comes back";
  // Now a clip and a one-shot sound together, and destroying the object has to silence both.
  // Splash lasts 2 s, so neither could have ended by itself in the two frames below.
  source->PlayOneShot(AudioClips::Of(world).Find("Splash"));
  world.Destroy(&source->gameObject());
  world.Step(kDt);
  world.Step(kDt);
  EXPECT_TRUE(AudioMixer::Of(world).voices().empty());
}

TEST(AudioTest, BadClipsAndSettingsAreRefusedPlainly) {
  World world;
  AudioSource* source = SilentSource(world);
  source->SetClip("NoSuchSound");
  EXPECT_EQ(source->clip(), nullptr);
  EXPECT_TRUE(world.log().Contains("NoSuchSound"));
  // With no clip set, Play does nothing, and neither does a null one-shot; the empty record shows
  // that no entry is written for them.
  source->Play();
  source->PlayOneShot(nullptr);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(AudioMixer::Of(world).record().empty());

  // Volume is clamped to the range 0 to 1 and pitch to at most 3, rather than the call being
  // ignored.
  source->SetVolume(1.5f);
  EXPECT_FLOAT_EQ(source->volume(), 1.0f);
  source->SetVolume(-1.0f);
  EXPECT_FLOAT_EQ(source->volume(), 0.0f);
  source->SetPitch(9.0f);
  EXPECT_FLOAT_EQ(source->pitch(), 3.0f);
  // The limits come in the wrong order here, and the source must still end up with a maximum no
  // smaller than its minimum.
  source->SetDistances(5.0f, 1.0f);
  EXPECT_GE(source->maxDistance(), source->minDistance());
  // A sample rate of 0 is refused, as no length could be worked out from it.
  EXPECT_FALSE(AudioClips::Of(world).SetSamples("Bad", {0.0f}, 0, 1));
}

TEST(AudioTest, SamplesArriveLaterAndSetTheLength) {
  World world;
  AudioClipHandle clip = AudioClips::Of(world).Register("Cannon", 0.0f);
  // The length is samples / channels / rate: 44100 / 2 / 22050 = 1 s. The handle taken before the
  // samples came sees the new length, so the clip is filled in place and not replaced.
  EXPECT_TRUE(
      AudioClips::Of(world).SetSamples("Cannon", std::vector<float>(22050 * 2, 0.0f), 22050, 2));
  EXPECT_FLOAT_EQ(clip->length, 1.0f);
  EXPECT_EQ(clip->samples.size(), 44100u);
  EXPECT_EQ(AudioClips::Of(world).names(), std::vector<std::string>{"Cannon"});
}

TEST(AudioTest, DistanceToTheMainCameraFadesSpatialSounds) {
  struct Case {
    float blend;
    AudioSource::Rolloff rolloff;
    float distance;
    float expected;
  };
  // With volume 0.5 and distances 1 to 50, logarithmic fading is minimum / distance, so 2 gives
  // half, and it stops falling at 50. Linear fading is (50 - d) / 49: 25.5 gives 24.5 / 49 = 0.5,
  // and beyond 50 nothing is left. Blend mixes the faded and unfaded volume: at 0 distance has no
  // effect, and at 0.5 a fully faded sound keeps half.
  const Case cases[] = {
      {0.0f, AudioSource::Rolloff::kLogarithmic, 100.0f, 0.5f},
      {1.0f, AudioSource::Rolloff::kLogarithmic, 1.0f, 0.5f},
      {1.0f, AudioSource::Rolloff::kLogarithmic, 2.0f, 0.25f},
      {1.0f, AudioSource::Rolloff::kLogarithmic, 1000.0f, 0.5f / 50.0f},
      {1.0f, AudioSource::Rolloff::kLinear, 25.5f, 0.25f},
      {1.0f, AudioSource::Rolloff::kLinear, 80.0f, 0.0f},
      {0.5f, AudioSource::Rolloff::kLinear, 50.0f, 0.25f},
  };
  for (const Case& c : cases) {
    World world;
    GameObject* camera = world.CreateObject("Main Camera");
    // The distance is measured from the camera found by this tag, which stands at the origin, so z
    // alone is the distance.
    camera->SetTag("MainCamera");
    camera->AddComponent<Camera>();
    AudioSource* source = SilentSource(world);
    source->transform().SetPosition({0, 0, c.distance});
    source->SetVolume(0.5f);
    source->SetSpatialBlend(c.blend);
    source->SetRolloff(c.rolloff);
    source->SetDistances(1.0f, 50.0f);
    EXPECT_NEAR(source->AudibleVolume(), c.expected, 1e-5f) << c.blend << " at " << c.distance;
    source->PlayOneShot(AudioClips::Of(world).Register("Bell", 1.0f), 0.5f);
    AudioMixer& mixer = AudioMixer::Of(world);
    mixer.SetMasterVolume(0.5f);
    ASSERT_EQ(mixer.voices().size(), 1u);
    EXPECT_EQ(mixer.SourceOf(mixer.voices()[0]), source);
    // The factor 0.25 is the shot's own scale, 0.5, times the master volume, 0.5. The first case
    // gives 0.5 * 0.25 = 0.125.
    EXPECT_NEAR(mixer.Gain(mixer.voices()[0]), c.expected * 0.25f, 1e-5f);
    source->SetMute(true);
    EXPECT_FLOAT_EQ(source->AudibleVolume(), 0.0f);
    // Muting reaches a voice that is already sounding, so gain is worked out from the source's
    // present state and not fixed when the shot starts.
    EXPECT_FLOAT_EQ(mixer.Gain(mixer.voices()[0]), 0.0f);
  }
}

}  // namespace
}  // namespace bs
