/*
 * Finds the scene's Tutorial once at start and passes it this checkpoint's own object when a
 * collider tagged "Ship" enters; with no tutorial found, entries are ignored.
 */
#include "game/offline/tutorial_check_point.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/offline/tutorial.h"

namespace bs {

void TutorialCheckPoint::Start() {
  tutorial = world().FindObjectOfType<Tutorial>();
}

void TutorialCheckPoint::OnTriggerEnter(Collider& other) {
  if (!other.CompareTag("Ship")) return;
  if (Tutorial* lessons = tutorial.get()) lessons->ShipTriggerEnter(gameObject());
}

}  // namespace bs
