#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/object_ref.h"
#include "game/menus/advert_networks.h"
#include "game/menus/advert_panel.h"

namespace bs {

// Network B: adverts that come with the game, shown in turn. It is ready, in general and for its
// one placement "rewardedVideo", while it has adverts and the advert panel is free; it never
// reaches the network.
class BundledAdvertNetwork : public AdvertNetworkB {
 public:
  static constexpr std::string_view kName = "B";

  BundledAdvertNetwork(AdvertPanel& panel, std::vector<Advert> adverts,
                       std::function<void()> reward_earned);

  bool IsReady() const override;
  bool IsReady(std::string_view placement) const override;
  void ShowInterstitial() override;
  void ShowRewardedVideo(std::string_view placement) override;

 private:
  const Advert& Next();

  Ref<AdvertPanel> panel_;
  std::vector<Advert> adverts_;
  std::size_t next_ = 0;
  std::function<void()> reward_earned_;
};

// The adverts the game carries for network B.
std::vector<Advert> BundledAdverts();

}  // namespace bs
