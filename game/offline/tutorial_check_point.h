#pragma once

#include "engine/core/component.h"
#include "engine/core/object_ref.h"

namespace bs {

class Tutorial;

// A checkpoint volume in the tutorial's sea, named by its number ("1", "2"): any ship that sails
// into it tells the tutorial.
class TutorialCheckPoint : public Component {
 public:
  Ref<Tutorial> tutorial;  // the scene's, found at start

  void Start() override;
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace bs
