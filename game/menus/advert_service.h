#pragma once

#include <vector>

namespace bs {

class World;

// The battle's and the menu's way to the advertising networks: it takes interstitial and
// rewarded-video requests and answers whether an advert is ready. One per World. Until the
// advertising client is wired in, it keeps what was asked so that screens can be checked.
class AdvertService {
 public:
  static AdvertService& Of(World& world);

  // An interstitial video, shown when one is ready; leaving a battle never waits for it.
  void ShowGenericVideoAd();
  // A rewarded video for a reward slot.
  void ShowRewardedVideAdGeneric(int slot);

  bool interstitialReady() const { return interstitial_ready_; }
  void SetInterstitialReady(bool ready) { interstitial_ready_ = ready; }
  bool rewardedReady() const { return rewarded_ready_; }
  void SetRewardedReady(bool ready) { rewarded_ready_ = ready; }

  int interstitialRequests() const { return interstitial_requests_; }
  int interstitialsShown() const { return interstitials_shown_; }
  // Reward slots asked for, in order.
  const std::vector<int>& rewardedRequests() const { return rewarded_requests_; }
  int rewardedShown() const { return rewarded_shown_; }

 private:
  bool interstitial_ready_ = false;
  bool rewarded_ready_ = false;
  int interstitial_requests_ = 0;
  int interstitials_shown_ = 0;
  std::vector<int> rewarded_requests_;
  int rewarded_shown_ = 0;
};

}  // namespace bs
