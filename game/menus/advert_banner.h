#pragma once

#include "engine/core/component.h"
#include "game/menus/advert.h"

namespace bs {

// A banner of the scene: shown through the advert manager while the component is enabled. The
// main menu enables its banner 2 s after it starts.
class AdvertBanner : public Component {
 public:
  BannerPosition position = BannerPosition::kTopRight;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace bs
