/*
 * Keeps the list of playing voices and moves them on once per frame. Sources add voices through
 * Start and end them through StopSource, while OnFrameBegin ends those that run out. Volume, pitch
 * and looping are read from the source as needed, so changing them affects a sound already
 * playing, whereas a voice keeps the clip it started with. Voices hold a plain pointer to their
 * source, so a source must end its voices before it goes.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/graphics/camera.h"

namespace bs {
namespace {

// Frame times rounded to floats add up a little short: a clip as long as three frames ends on
// the third.
constexpr double kEndSlack = 1e-4;

}  // namespace

AudioMixer& AudioMixer::Of(World& world) {
  if (AudioMixer* mixer = world.FindSystem<AudioMixer>()) return *mixer;
  return world.AddSystem<AudioMixer>();
}

void AudioMixer::SetMasterVolume(float volume) {
  if (std::isfinite(volume)) master_volume_ = Mathf::Clamp01(volume);
}

Vec3 AudioMixer::ListenerPosition() const {
  const Camera* listener = Camera::Main(world());
  return listener != nullptr ? listener->transform().position() : Vec3::zero();
}

float AudioMixer::Audible(const AudioSource& source) const {
  if (source.mute()) return 0.0f;
  float blend = source.spatialBlend();
  float fade = 1.0f;
  if (blend > 0.0f) {
    float d = Vec3::Distance(source.transform().position(), ListenerPosition());
    float near = source.minDistance();
    float far = source.maxDistance();
    float clamped = Mathf::Clamp(d, near, far);
    if (source.rolloff() == AudioSource::Rolloff::kLinear) {
      // With distances 1 and 5, a source 3 away gets 1 - 2/4 = 0.5. Equal distances would divide
      // by zero, so they give no fade.
      fade = far > near ? 1.0f - (clamped - near) / (far - near) : 1.0f;
    } else {
      // Inverse distance: half as loud at twice the min distance.
      fade = near / clamped;
    }
  }
  // A partial blend softens the fade: fade 0.5 at blend 0.5 leaves 0.75 of the volume.
  return source.volume() * Mathf::Lerp(1.0f, fade, blend);
}

AudioSource* AudioMixer::SourceOf(const Voice& voice) const {
  return voice.source;
}

float AudioMixer::Gain(const Voice& voice) const {
  const AudioSource* source = SourceOf(voice);
  if (source == nullptr) return 0.0f;
  return master_volume_ * Audible(*source) * voice.volume_scale;
}

// The clip must not be null, since its name goes into the record; Play and PlayOneShot check that
// first.
void AudioMixer::Start(AudioSource& source, const AudioClipHandle& clip, bool one_shot,
                       float volume_scale) {
  Voice voice;
  voice.id = next_voice_id_++;
  voice.source_id = source.instanceId();
  voice.source = &source;
  voice.clip = clip;
  voice.one_shot = one_shot;
  voice.volume_scale = volume_scale;
  voices_.push_back(voice);
  Record(one_shot ? RecordEntry::Kind::kOneShot : RecordEntry::Kind::kPlay, source, *clip,
         source.volume() * volume_scale);
}

void AudioMixer::StopSource(const AudioSource& source, bool one_shots_too, bool record) {
  std::uint64_t id = source.instanceId();
  auto ends = [&](const Voice& v) {
    if (v.source_id != id || (v.one_shot && !one_shots_too)) return false;
    if (record) Record(RecordEntry::Kind::kStop, source, *v.clip, source.volume() * v.volume_scale);
    return true;
  };
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(), ends), voices_.end());
}

// The pointer leads into voices_, so use it before any voice is added or removed.
const AudioMixer::Voice* AudioMixer::MainVoice(const AudioSource& source) const {
  for (const Voice& v : voices_) {
    if (v.source_id == source.instanceId() && !v.one_shot) return &v;
  }
  return nullptr;
}

int AudioMixer::OneShots(const AudioSource& source) const {
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [&](const Voice& v) {
    return v.source_id == source.instanceId() && v.one_shot;
  }));
}

void AudioMixer::Record(RecordEntry::Kind kind, const AudioSource& source, const AudioClip& clip,
                        float volume) {
  RecordEntry entry;
  entry.kind = kind;
  entry.time = world().time().unscaledTimeAsDouble();
  entry.clip = clip.name;
  entry.object = source.name();
  entry.volume = volume;
  entry.loop = kind == RecordEntry::Kind::kPlay && source.loop();
  record_.push_back(std::move(entry));
  while (record_.size() > kRecordLimit) record_.pop_front();
}

void AudioMixer::OnFrameBegin() {
  double dt = world().time().unscaledDeltaTime();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < voices_.size(); ++i) {
    Voice& v = voices_[i];
    AudioSource* source = SourceOf(v);
    if (source == nullptr) continue;
    // A negative pitch also runs forwards, at its absolute speed; at pitch 0 the voice stands
    // still.
    v.position += dt * std::fabs(source->pitch());
    double length = v.clip->length;
    bool ended = v.position >= length - kEndSlack;
    // A clip of length 0 ends even when looping, which keeps fmod from a zero divisor.
    if (ended && !v.one_shot && source->loop() && length > 0.0) {
      // Keeps the overshoot so that the loop stays in time: 2.25 s into a 2 s clip goes on at
      // 0.25.
      v.position = std::fmod(v.position, length);
      ended = false;
    }
    if (ended) {
      Record(RecordEntry::Kind::kEnd, *source, *v.clip, source->volume() * v.volume_scale);
      continue;
    }
    // Survivors close the gaps in their old order, and the resize below cuts off what is left
    // over.
    if (kept != i) voices_[kept] = std::move(v);
    ++kept;
  }
  voices_.resize(kept);
}

}  // namespace bs
