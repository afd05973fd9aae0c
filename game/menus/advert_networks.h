#pragma once

#include <string_view>

#include "game/menus/advert.h"

namespace bs {

// The two advert networks of the game's advertising client, as the advert manager sees them.
// Network A loads each advert before it can be shown and serves the banners; network B only
// tells whether it is ready, in general or for one placement, and shows at once. A network
// reports a rewarded video's reward through the callback it was made with, only when the video
// was watched to its end.
class AdvertNetworkA {
 public:
  virtual ~AdvertNetworkA() = default;

  virtual void RequestInterstitial() = 0;
  virtual bool IsInterstitialLoaded() const = 0;
  // Shows the loaded interstitial; without one nothing is shown.
  virtual void ShowInterstitial() = 0;
  virtual void LoadRewardedVideo() = 0;
  virtual bool IsRewardedVideoLoaded() const = 0;
  virtual void ShowRewardedVideo() = 0;
  virtual void ShowBanner(BannerPosition position) = 0;
  virtual void HideBanner(BannerPosition position) = 0;
};

class AdvertNetworkB {
 public:
  // The placement of B's rewarded videos.
  static constexpr std::string_view kRewardedVideo = "rewardedVideo";

  virtual ~AdvertNetworkB() = default;

  virtual bool IsReady() const = 0;
  virtual bool IsReady(std::string_view placement) const = 0;
  // Each shows nothing when B is not ready.
  virtual void ShowInterstitial() = 0;
  virtual void ShowRewardedVideo(std::string_view placement) = 0;
};

}  // namespace bs
