/*
 * Keeps one OpenAL source for each playing mixer voice, in a mark and sweep on every Update. All
 * voices are first marked unseen, the mixer's list marks them again while creating or refreshing
 * their sources, and whatever stays unmarked is stopped and deleted. Voices are matched by the
 * mixer's id. Sample buffers outlive the voices: they stay in buffers_ until the destructor, so
 * voices of the same clip share one.
 */
#include "platform/window/audio_device.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/graphics/camera.h"

namespace bs {
namespace {

// OpenAL plays forward only: reversed playback is heard at the same speed forward.
constexpr float kMinPitch = 0.01f;

ALCdevice* Device(void* p) {
  return static_cast<ALCdevice*>(p);
}

}  // namespace

// Until out holds the device and context, each failure path has to release by itself what was
// already acquired.
std::unique_ptr<AudioDevice> AudioDevice::Open(std::string& error) {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (device == nullptr) {
    error = "no sound device";
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
    if (context != nullptr) alcDestroyContext(context);
    alcCloseDevice(device);
    error = "the sound device refused a context";
    return nullptr;
  }
  std::unique_ptr<AudioDevice> out(new AudioDevice());
  out->device_ = device;
  out->context_ = context;
  return out;
}

// The order matters: OpenAL refuses to delete a buffer that a source still uses, so sources go
// first, and the context must stop being current before it is destroyed.
AudioDevice::~AudioDevice() {
  for (auto& [id, voice] : voices_) {
    alSourceStop(voice.source);
    alDeleteSources(1, &voice.source);
  }
  for (ClipBuffer& b : buffers_) alDeleteBuffers(1, &b.buffer);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(static_cast<ALCcontext*>(context_));
  alcCloseDevice(Device(device_));
}

// The cache holds clips weakly, so it does not keep them alive. An expired entry locks to null and
// can't match the non-null clip asked for. The sample count is part of the match: a clip first
// buffered with 1000 samples and later holding 2000 gets a second entry.
unsigned int AudioDevice::BufferFor(const std::shared_ptr<AudioClip>& clip) {
  if (!clip || clip->samples.empty() || clip->channels < 1 || clip->channels > 2 ||
      clip->frequency < 1) {
    return 0;
  }
  for (const ClipBuffer& b : buffers_) {
    if (b.clip.lock() == clip && b.samples == clip->samples.size()) return b.buffer;
  }
  ClipBuffer entry;
  entry.clip = clip;
  entry.samples = clip->samples.size();
  alGenBuffers(1, &entry.buffer);
  std::vector<std::int16_t> pcm(clip->samples.size());
  std::transform(clip->samples.begin(), clip->samples.end(), pcm.begin(), [](float s) {
    // NaN would pass through the clamp, so non-finite samples become silence. Then 1.5 clamps to 1
    // and gives 32767, and -1 gives -32767.
    float c = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
    return static_cast<std::int16_t>(std::lrint(c * 32767.0f));
  });
  alBufferData(entry.buffer, clip->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16,
               pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)),
               clip->frequency);
  buffers_.push_back(entry);
  return entry.buffer;
}

void AudioDevice::Update(World& world) {
  // OpenAL calls act on the current context, so this device's own is selected before anything
  // else.
  alcMakeContextCurrent(static_cast<ALCcontext*>(context_));
  AudioMixer* mixer = world.FindSystem<AudioMixer>();
  for (auto& [id, voice] : voices_) voice.seen = false;

  if (const Camera* camera = Camera::Main(world)) {
    Vec3 p = camera->transform().position();
    Vec3 f = camera->transform().forward();
    Vec3 u = camera->transform().up();
    // OpenAL's space is right-handed: the game's Z forward becomes -Z.
    alListener3f(AL_POSITION, p.x, p.y, -p.z);
    float orientation[6] = {f.x, f.y, -f.z, u.x, u.y, -u.z};
    alListenerfv(AL_ORIENTATION, orientation);
  }

  // Without a mixer no voice is marked seen, so the sweep below silences them all.
  if (mixer != nullptr) {
    alListenerf(AL_GAIN, mixer->masterVolume());
    for (const AudioMixer::Voice& v : mixer->voices()) {
      auto* source = dynamic_cast<AudioSource*>(world.FindComponentById(v.source_id));
      // A voice whose source component is gone stays unmarked, and the sweep ends it.
      if (source == nullptr) continue;
      auto it = voices_.find(v.id);
      if (it == voices_.end()) {
        unsigned int buffer = BufferFor(v.clip);
        // Nothing is recorded for a voice without a buffer, so it is tried again on each Update
        // and can start once its samples arrive.
        if (buffer == 0) continue;
        DeviceVoice fresh;
        alGenSources(1, &fresh.source);
        alSourcei(fresh.source, AL_BUFFER, static_cast<ALint>(buffer));
        // The mixer's level already holds the distance fade; OpenAL only places the sound.
        alSourcef(fresh.source, AL_ROLLOFF_FACTOR, 0.0f);
        // The offset is set only at the start, so a voice picked up late joins at the mixer's
        // position; after that the source runs on its own clock.
        alSourcef(fresh.source, AL_SEC_OFFSET, static_cast<float>(v.position));
        alSourcePlay(fresh.source);
        it = voices_.emplace(v.id, fresh).first;
      }
      DeviceVoice& dv = it->second;
      dv.seen = true;
      float gain = mixer->Audible(*source) * v.volume_scale;
      alSourcef(dv.source, AL_GAIN, gain);
      // OpenAL wants a pitch above zero: -1.5 plays as 1.5, and 0 as 0.01.
      alSourcef(dv.source, AL_PITCH, std::max(kMinPitch, std::fabs(source->pitch())));
      alSourcei(dv.source, AL_LOOPING, (!v.one_shot && source->loop()) ? AL_TRUE : AL_FALSE);
      // Any blend above 0 gives the source its full world position; 0.1 and 1 are placed alike.
      if (source->spatialBlend() > 0.0f) {
        Vec3 p = source->transform().position();
        alSourcei(dv.source, AL_SOURCE_RELATIVE, AL_FALSE);
        alSource3f(dv.source, AL_POSITION, p.x, p.y, -p.z);
      } else {
        // Relative to the listener at the origin, the sound stays centred wherever the camera
        // goes.
        alSourcei(dv.source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(dv.source, AL_POSITION, 0.0f, 0.0f, 0.0f);
      }
    }
  }

  for (auto it = voices_.begin(); it != voices_.end();) {
    if (it->second.seen) {
      ++it;
      continue;
    }
    alSourceStop(it->second.source);
    alDeleteSources(1, &it->second.source);
    it = voices_.erase(it);
  }
}

// Reads the values back from OpenAL, so pitch is the positive, clamped one. When the voice is
// unknown the outputs are left untouched.
bool AudioDevice::VoiceSettings(std::uint64_t voice_id, float& gain, float& pitch,
                                bool& looping) const {
  auto it = voices_.find(voice_id);
  if (it == voices_.end()) return false;
  ALint loop = 0;
  alGetSourcef(it->second.source, AL_GAIN, &gain);
  alGetSourcef(it->second.source, AL_PITCH, &pitch);
  alGetSourcei(it->second.source, AL_LOOPING, &loop);
  looping = loop == AL_TRUE;
  return true;
}

}  // namespace bs
