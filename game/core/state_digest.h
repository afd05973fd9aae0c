#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/world_system.h"

namespace bs {

// A running fingerprint of a battle: at the end of every frame it folds in each ship's name,
// pose, health and activity and every cannonball in flight. Two runs with the same seed and the
// same inputs end with the same value, so a change meant to leave the game's behaviour alone can
// be checked over thousands of frames with one number (the log is compared as printed).
class StateDigest : public WorldSystem {
 public:
  void OnFrameEnd() override;

  std::uint64_t value() const { return hash_; }
  std::int64_t frames() const { return frames_; }

 private:
  void Fold(const void* bytes, std::size_t size);
  void FoldFloat(float value) { Fold(&value, sizeof value); }
  void FoldText(std::string_view text);

  std::uint64_t hash_ = 0xcbf29ce484222325ULL;  // FNV-1a offset basis
  std::int64_t frames_ = 0;
};

}  // namespace bs
