/*
 * Enabling the panel raises the cover and starts a routine that lowers it after the delay and then
 * requests the advert; a missing cover is tolerated.
 */
#include "game/offline/new_level_fail_manager.h"

#include "engine/core/world.h"
#include "game/menus/admanager.h"

namespace bs {

void newlevelfailManager::OnEnable() {
  if (GameObject* cover = loadingAdImage.get()) cover->SetActive(true);
  StartRoutine("Advert", Advert());
}

Routine newlevelfailManager::Advert() {
  co_await WaitSeconds{kAdvertAfter};
  if (GameObject* cover = loadingAdImage.get()) cover->SetActive(false);
  admanager::Of(world()).ShowGenericVideoAd();
}

}  // namespace bs
