#pragma once

#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace bs {

class AudioMixer;

// A sound played from its object. Play runs its clip (once, or over and over when it loops);
// PlayOneShot layers further clips that end by themselves. The World's AudioMixer keeps track
// of what plays; disabling the source or deactivating its object stops it all.
class AudioSource : public Component {
 public:
  enum class Rolloff { kLogarithmic, kLinear };

  const AudioClipHandle& clip() const { return clip_; }
  // Takes effect at the next Play.
  void SetClip(AudioClipHandle clip) { clip_ = std::move(clip); }
  // By name from the World's AudioClips; an unknown name logs a warning and clears the clip.
  void SetClip(std::string_view name);

  // 0..1; values outside are clamped.
  float volume() const { return volume_; }
  void SetVolume(float volume);
  // Playback speed; kept within -3..3.
  float pitch() const { return pitch_; }
  void SetPitch(float pitch);
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  bool mute() const { return mute_; }
  void SetMute(bool mute) { mute_ = mute; }
  // 0 plays the same everywhere, 1 fades with the distance to the listener; kept within 0..1.
  float spatialBlend() const { return spatial_blend_; }
  void SetSpatialBlend(float blend);
  // Full volume within min distance; quietest from max distance on.
  float minDistance() const { return min_distance_; }
  float maxDistance() const { return max_distance_; }
  void SetDistances(float min_distance, float max_distance);
  Rolloff rolloff() const { return rolloff_; }
  void SetRolloff(Rolloff rolloff) { rolloff_ = rolloff; }
  // Plays the clip each time the source becomes enabled on an active object (a sound object
  // placed at an explosion plays at once).
  bool playOnAwake() const { return play_on_awake_; }
  void SetPlayOnAwake(bool play) { play_on_awake_ = play; }

  // Starts the clip from its beginning (again, if it was playing). Without a clip it logs a
  // warning and plays nothing.
  void Play();
  // Stops the clip and every one-shot of this source.
  void Stop();
  // Plays a clip once over whatever plays, at volume times volume_scale.
  void PlayOneShot(const AudioClipHandle& clip, float volume_scale = 1.0f);
  // Whether the clip started by Play is still playing (one-shots are not counted).
  bool isPlaying() const;
  // Seconds into the clip started by Play; 0 when it is not playing.
  float time() const;
  // One-shots of this source still playing.
  int oneShotsPlaying() const;
  // What the listener hears of this source at full clip level: volume, mute and the distance
  // fade of the spatial blend.
  float AudibleVolume() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  AudioMixer& mixer() const;

  AudioClipHandle clip_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  bool mute_ = false;
  float spatial_blend_ = 0.0f;
  float min_distance_ = 1.0f;
  float max_distance_ = 500.0f;
  Rolloff rolloff_ = Rolloff::kLogarithmic;
  bool play_on_awake_ = true;
};

}  // namespace bs
