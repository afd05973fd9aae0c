#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"

namespace bs {

class AudioSource;
class World;

namespace ball_sounds {

// Each source plays a clip drawn from its list (the World's random numbers); a source whose list
// is empty plays what it holds.
void PlayLaunch(World& world, AudioSource* close, const std::vector<AudioClipHandle>& close_clips,
                AudioSource* far, const std::vector<AudioClipHandle>& far_clips);

}  // namespace ball_sounds

}  // namespace bs
