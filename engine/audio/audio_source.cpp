/*
 * Holds the settings of one sound and turns calls on it into voices of the World's mixer. The
 * source keeps no playing state of its own: isPlaying, time and oneShotsPlaying ask the mixer each
 * time. Enabling may start the clip, and both disabling and destroying end every voice, as the
 * mixer's voices point back at this object.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/world.h"

namespace bs {

AudioMixer& AudioSource::mixer() const {
  return AudioMixer::Of(world());
}

void AudioSource::SetClip(std::string_view name) {
  clip_ = AudioClips::Of(world()).Find(name);
  if (!clip_)
    world().log().Warn("no sound named \"" + std::string(name) + "\" for " + this->name());
}

void AudioSource::SetVolume(float volume) {
  if (std::isfinite(volume)) volume_ = Mathf::Clamp01(volume);
}

void AudioSource::SetPitch(float pitch) {
  if (std::isfinite(pitch)) pitch_ = Mathf::Clamp(pitch, -3.0f, 3.0f);
}

void AudioSource::SetSpatialBlend(float blend) {
  if (std::isfinite(blend)) spatial_blend_ = Mathf::Clamp01(blend);
}

void AudioSource::SetDistances(float min_distance, float max_distance) {
  if (!std::isfinite(min_distance) || !std::isfinite(max_distance)) return;
  // The floor keeps the mixer's inverse-distance fade from dividing by zero, and the maximum is
  // raised to the minimum if it lies below: 10 and 5 become 10 and 10.
  min_distance_ = std::max(min_distance, 0.01f);
  max_distance_ = std::max(max_distance, min_distance_);
}

void AudioSource::Play() {
  if (!clip_) {
    world().log().Warn("sound on " + name() + " has no clip to play");
    return;
  }
  if (!isActiveAndEnabled()) {
    world().log().Warn("sound on " + name() + " cannot play while disabled");
    return;
  }
  // A restart replaces only the main voice and records no stop for it; one-shots play on.
  mixer().StopSource(*this, false, false);
  mixer().Start(*this, clip_, false, 1.0f);
}

void AudioSource::Stop() {
  // Looks the mixer up without creating it, since without a mixer there is nothing to stop.
  if (AudioMixer* m = world().FindSystem<AudioMixer>()) m->StopSource(*this, true, true);
}

void AudioSource::PlayOneShot(const AudioClipHandle& clip, float volume_scale) {
  if (!clip) {
    world().log().Warn("sound on " + name() + " was given no clip to play once");
    return;
  }
  if (!isActiveAndEnabled()) {
    world().log().Warn("sound on " + name() + " cannot play while disabled");
    return;
  }
  // A scale that is not finite counts as 1 and a negative one as 0; there is no upper limit, so 2
  // doubles the level.
  float scale = std::isfinite(volume_scale) ? std::max(volume_scale, 0.0f) : 1.0f;
  mixer().Start(*this, clip, true, scale);
}

bool AudioSource::isPlaying() const {
  const AudioMixer* m = world().FindSystem<AudioMixer>();
  return m != nullptr && m->MainVoice(*this) != nullptr;
}

float AudioSource::time() const {
  const AudioMixer* m = world().FindSystem<AudioMixer>();
  const AudioMixer::Voice* voice = m != nullptr ? m->MainVoice(*this) : nullptr;
  return voice != nullptr ? static_cast<float>(voice->position) : 0.0f;
}

int AudioSource::oneShotsPlaying() const {
  const AudioMixer* m = world().FindSystem<AudioMixer>();
  return m != nullptr ? m->OneShots(*this) : 0;
}

float AudioSource::AudibleVolume() const {
  return mixer().Audible(*this);
}

void AudioSource::OnEnable() {
  // Testing the clip here spares a source without one the warning from Play.
  if (play_on_awake_ && clip_) Play();
}

void AudioSource::OnDisable() {
  if (AudioMixer* m = world().FindSystem<AudioMixer>()) m->StopSource(*this, true, true);
}

void AudioSource::OnDestroy() {
  if (AudioMixer* m = world().FindSystem<AudioMixer>()) m->StopSource(*this, true, false);
}

}  // namespace bs
