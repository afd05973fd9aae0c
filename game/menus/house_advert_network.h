#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/object_ref.h"
#include "game/menus/advert_networks.h"
#include "game/menus/advert_panel.h"

namespace bs {

class World;

// Network A: the game's own adverts, loaded one at a time from the backend
// (GET /v1/adverts/house, going round them in turn). Each kind of advert is not loaded, loading,
// loaded or failed: without a backend, or with one that has no advert, loading fails and the
// network has nothing to show until it is asked to load again. A rewarded video loads the next
// one when it closes. Every advert shown, rewarded video watched to its end and advert clicked
// is reported to the backend as a usage event ("AdvertShown", "AdvertCompleted",
// "AdvertClicked").
class HouseAdvertNetwork : public AdvertNetworkA {
 public:
  enum class State { kNotLoaded, kLoading, kLoaded, kFailed };
  static constexpr std::string_view kName = "A";

  HouseAdvertNetwork(World& world, AdvertPanel& panel, std::function<void()> reward_earned);
  ~HouseAdvertNetwork() override;

  void RequestInterstitial() override;
  bool IsInterstitialLoaded() const override;
  void ShowInterstitial() override;
  void LoadRewardedVideo() override;
  bool IsRewardedVideoLoaded() const override;
  void ShowRewardedVideo() override;
  void ShowBanner(BannerPosition position) override;
  void HideBanner(BannerPosition position) override;

  State interstitialState() const;
  State rewardedState() const;

 private:
  struct Slot;
  struct Shared;

  void Load(Slot& slot, std::function<void(const Advert&)> then = {});
  void Report(std::string_view event, std::string_view kind, const Advert& advert);

  World& world_;
  Ref<AdvertPanel> panel_;
  std::function<void()> reward_earned_;
  // What answers that arrive later may still reach; gone with the network.
  std::shared_ptr<Shared> shared_;
};

}  // namespace bs
