/*
 * Records advert requests for one World and treats each ready flag as good for one showing: the
 * request that uses it clears it, and later requests are only counted or listed until it is set
 * again.
 */
#include "game/menus/advert_service.h"

#include "engine/core/world.h"

namespace bs {

AdvertService& AdvertService::Of(World& world) {
  return world.Context<AdvertService>();
}

void AdvertService::ShowGenericVideoAd() {
  ++interstitial_requests_;
  if (interstitial_ready_) {
    ++interstitials_shown_;
    interstitial_ready_ = false;
  }
}

void AdvertService::ShowRewardedVideAdGeneric(int slot) {
  rewarded_requests_.push_back(slot);
  if (rewarded_ready_) {
    ++rewarded_shown_;
    rewarded_ready_ = false;
  }
}

}  // namespace bs
