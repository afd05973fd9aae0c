#pragma once

#include <array>

#include "engine/math/vec3.h"

namespace bs::content {

// A place in the tutorial's sea: where it is and which way it faces (degrees of yaw).
struct TutorialPlace {
  Vec3 position;
  float yaw = 0.0f;
};

// The tutorial's course in the open water south-east of the bay's islands: the player starts
// hove to facing north, the first checkpoint lies a short sail ahead, the first enemy a deck-gun
// shot beyond it off the starboard bow, the second checkpoint past it, and the two junks of the
// final fight come from the north either side of the course.
struct TutorialLayout {
  int map_index = 0;  // the bay's port
  TutorialPlace player;
  TutorialPlace first_enemy;
  TutorialPlace left_junk;
  TutorialPlace right_junk;
  std::array<TutorialPlace, 2> checkpoints;
  Vec3 checkpoint_size;  // width, height and depth of each volume
};

const TutorialLayout& TutorialCourse();

}  // namespace bs::content
