#pragma once

#include "engine/core/component.h"

namespace bs {

// A loading indicator that turns in steps: 30 degrees about its own forward axis every tenth of
// a second, the first step as soon as it shows.
class Spinner : public Component {
 public:
  static constexpr float kStepSeconds = 0.1f;
  static constexpr float kStepDegrees = 30.0f;

  void OnEnable() override;

 private:
  Routine Spin();
};

}  // namespace bs
