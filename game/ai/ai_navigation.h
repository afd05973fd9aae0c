#pragma once

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/routines/routine.h"

namespace bs {

class NavMeshAgent;

// Sends its object's navigation agent to the nearest ship at once and then every
// choseDirectionSpeed seconds; with no ship about, the agent keeps its destination.
class AiNavigation : public Component {
 public:
  float choseDirectionSpeed = 3.0f;
  Ref<NavMeshAgent> agent;

  void Start() override;

 private:
  Routine ChooseDestination();
};

}  // namespace bs
