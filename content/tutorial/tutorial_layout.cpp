/*
 * Holds the tutorial's course as one constant table, built on the first call and handed out by
 * reference on every call after that.
 */
#include "content/tutorial/tutorial_layout.h"

namespace bs::content {

const TutorialLayout& TutorialCourse() {
  static const TutorialLayout layout{
      0,
      {{250.0f, 0.0f, -420.0f}, 0.0f},
      {{285.0f, 0.0f, -230.0f}, 270.0f},
      {{170.0f, 0.0f, -20.0f}, 180.0f},
      {{330.0f, 0.0f, -20.0f}, 180.0f},
      {{{{250.0f, 0.0f, -345.0f}, 0.0f}, {{250.0f, 0.0f, -200.0f}, 0.0f}}},
      {120.0f, 20.0f, 12.0f},
  };
  return layout;
}

}  // namespace bs::content
