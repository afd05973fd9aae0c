/*
 * Re-aims a navigation agent at the nearest ship marker from an endless routine that Start
 * launches.
 */
#include "game/ai/ai_navigation.h"

#include "engine/core/world.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "game/ai/nearest_target_point.h"

namespace bs {

void AiNavigation::Start() {
  agent = GetComponent<NavMeshAgent>();
  StartRoutine("ChooseDestination", ChooseDestination());
}

Routine AiNavigation::ChooseDestination() {
  while (true) {
    // The search leaves out the searcher by its root object, so the root is passed here.
    GameObject* marker = NearestTargetPoint(world(), transform().root().gameObject());
    if (marker != nullptr) {
      if (NavMeshAgent* legs = agent.get()) legs->SetDestination(marker->transform().position());
    }
    co_await WaitSeconds{choseDirectionSpeed};
  }
}

}  // namespace bs
