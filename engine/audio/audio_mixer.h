#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/world_system.h"
#include "engine/math/vec3.h"

namespace bs {

class AudioSource;

// What the World's sources play, headless: voices that run on the World's unscaled clock
// (sounds go on in a paused game) and a record of every start and stop that tests read.
// The sound device plays the voices; the listener is the main camera.
class AudioMixer : public WorldSystem {
 public:
  // The record keeps the latest this many entries.
  static constexpr std::size_t kRecordLimit = 4096;

  // One clip playing: the source's clip (started by Play) or a one-shot.
  struct Voice {
    std::uint64_t id = 0;
    // The instance id of the source (World::FindComponentById finds it while it lives).
    std::uint64_t source_id = 0;
    // The source itself. A voice lives only while its source is enabled on an active object:
    // a source plays only then, and switching it off or destroying it ends its voices.
    AudioSource* source = nullptr;
    AudioClipHandle clip;
    bool one_shot = false;
    // For one-shots, the share of the source's volume they play at.
    float volume_scale = 1.0f;
    // Seconds into the clip.
    double position = 0.0;
  };

  struct RecordEntry {
    enum class Kind { kPlay, kOneShot, kStop, kEnd };
    Kind kind = Kind::kPlay;
    // The World's unscaled time of the event.
    double time = 0.0;
    std::string clip;
    // The name of the source's object.
    std::string object;
    // The source's volume (times the one-shot's scale) when it started.
    float volume = 0.0f;
    bool loop = false;
  };

  static AudioMixer& Of(World& world);

  const std::vector<Voice>& voices() const { return voices_; }
  const std::deque<RecordEntry>& record() const { return record_; }
  void ClearRecord() { record_.clear(); }
  // Every sound's level is multiplied by this (0..1).
  float masterVolume() const { return master_volume_; }
  void SetMasterVolume(float volume);
  // Where the main camera is; the origin without one.
  Vec3 ListenerPosition() const;
  // The source's level at the listener without its master volume: 0 when muted.
  float Audible(const AudioSource& source) const;
  // The source a voice plays from; nullptr once it is gone.
  AudioSource* SourceOf(const Voice& voice) const;
  // What the device plays a voice at: master volume, the source's audible level and the
  // one-shot's scale.
  float Gain(const Voice& voice) const;

  void OnFrameBegin() override;

 private:
  friend class AudioSource;

  void Start(AudioSource& source, const AudioClipHandle& clip, bool one_shot, float volume_scale);
  // Ends the source's voices: its main clip only, or everything.
  void StopSource(const AudioSource& source, bool one_shots_too, bool record);
  const Voice* MainVoice(const AudioSource& source) const;
  int OneShots(const AudioSource& source) const;
  void Record(RecordEntry::Kind kind, const AudioSource& source, const AudioClip& clip,
              float volume);

  std::vector<Voice> voices_;
  std::deque<RecordEntry> record_;
  std::uint64_t next_voice_id_ = 1;
  float master_volume_ = 1.0f;
};

}  // namespace bs
