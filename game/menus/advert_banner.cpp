/*
 * Ties a banner's visibility to a component's enabled state by turning its position into the
 * matching show or hide call of the advert manager.
 */
#include "game/menus/advert_banner.h"

#include "game/menus/admanager.h"

namespace bs {
namespace {

// The switch has no default and covers all five positions; a new BannerPosition needs a case here
// as well as its own pair of manager methods.
void Banner(admanager& manager, BannerPosition position, bool shown) {
  switch (position) {
    case BannerPosition::kTopLeft:
      shown ? manager.showbannerTopLeft() : manager.hidebannerTopLeft();
      break;
    case BannerPosition::kTopRight:
      shown ? manager.showbannerTopRight() : manager.hidebannerTopRight();
      break;
    case BannerPosition::kBottomLeft:
      shown ? manager.showbannerbottomLeft() : manager.hidebannerbottomLeft();
      break;
    case BannerPosition::kBottomRight:
      shown ? manager.showbannerbottomRight() : manager.hidebannerbottomRight();
      break;
    case BannerPosition::kBox:
      shown ? manager.showBoxBanner() : manager.hideBoxBanner();
      break;
  }
}

}  // namespace

void AdvertBanner::OnEnable() {
  Banner(admanager::Of(world()), position, true);
}

// Uses instance rather than Of, so hiding a banner does not create a manager when none exists.
void AdvertBanner::OnDisable() {
  // A banner of a scene being unloaded goes with it.
  if (admanager* manager = admanager::instance(world())) Banner(*manager, position, false);
}

}  // namespace bs
