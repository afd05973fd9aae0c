#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace bs {

struct AudioClip;
class World;

// The sound card through OpenAL: plays what the World's AudioMixer says is playing, each
// voice on its own OpenAL source with the source's volume, pitch and looping, heard by a
// listener at the main camera. Clips without samples (art that has not arrived) play silent.
class AudioDevice {
 public:
  // Nothing, with the reason in error, when the machine has no sound device.
  static std::unique_ptr<AudioDevice> Open(std::string& error);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Brings the device in line with the mixer; once a frame, after the World's step.
  void Update(World& world);
  // Voices sounding on the device now.
  int playingVoices() const { return static_cast<int>(voices_.size()); }
  // The gain and pitch the device gives a mixer voice; false when it does not play it.
  bool VoiceSettings(std::uint64_t voice_id, float& gain, float& pitch, bool& looping) const;

 private:
  struct DeviceVoice {
    unsigned int source = 0;
    bool seen = false;
  };
  // A buffer is never refilled (OpenAL refuses that while a source holds it): samples that
  // arrive later get a buffer of their own.
  struct ClipBuffer {
    std::weak_ptr<AudioClip> clip;
    std::size_t samples = 0;
    unsigned int buffer = 0;
  };

  AudioDevice() = default;
  // The clip's OpenAL buffer, made (or remade, when samples arrived) on demand; 0 for none.
  unsigned int BufferFor(const std::shared_ptr<AudioClip>& clip);

  void* device_ = nullptr;
  void* context_ = nullptr;
  std::unordered_map<std::uint64_t, DeviceVoice> voices_;
  std::vector<ClipBuffer> buffers_;
};

}  // namespace bs
