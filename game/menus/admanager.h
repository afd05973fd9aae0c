#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "game/menus/advert_networks.h"

namespace bs {

class AdvertPanel;
class World;

// The advert manager: one for the whole run of a World, on an object kept through scene loads.
// It starts interstitials and rewarded videos on one of the advertising client's two networks
// and pays the reward of a rewarded video watched to its end by the reward slot that was asked
// for ("RewardKey"). Network B is only used on a device with more than 2000 MB of memory, and
// nothing is asked of either network while no network is reachable.
class admanager : public Component {
 public:
  static constexpr int kEnoughMemoryMegabytes = 2000;
  static constexpr int kFreeRewardSlot = 0;

  // Which network goes first: interstitials follow the network-A flag, rewarded videos the
  // network-B flag (the other two are kept as configured).
  bool InterstitialPriorityA = true;
  bool InterstitialPriorityB = false;
  bool RewardedPriorityA = true;
  bool RewardedPriorityB = false;

  // The surviving manager, or nullptr.
  static admanager* instance(World& world);
  // The surviving manager, made (with the game's own networks) when there is none yet.
  static admanager& Of(World& world);

  // A second manager's object is destroyed; the first survives scene loads and makes its
  // networks unless it was given some.
  void Awake() override;
  void OnDestroy() override;
  // Asks network A for an interstitial and a rewarded video.
  void Start() override;

  // Replaces the networks (tests; a build with other networks).
  void UseNetworks(std::unique_ptr<AdvertNetworkA> a, std::unique_ptr<AdvertNetworkB> b);
  AdvertNetworkA* networkA() { return a_.get(); }
  AdvertNetworkB* networkB() { return b_.get(); }
  AdvertPanel* panel() { return panel_.get(); }

  bool CheckInternet();
  void ShowGenericVideoAd();
  // Interstitials asked for since the game started, shown or not.
  int interstitialRequests() const { return interstitial_requests_; }
  void ShowRewardedVideAdGeneric(int slot);
  // The advertising client's word that a rewarded video was watched to its end.
  void rewardOfRewardedVideo();

  void showbannerbottomLeft();
  void showbannerbottomRight();
  void showbannerTopLeft();
  void showbannerTopRight();
  void showBoxBanner();
  void hidebannerbottomLeft();
  void hidebannerbottomRight();
  void hidebannerTopLeft();
  void hidebannerTopRight();
  void hideBoxBanner();

 private:
  bool EnoughMemory();

  std::unique_ptr<AdvertNetworkA> a_;
  std::unique_ptr<AdvertNetworkB> b_;
  Ref<AdvertPanel> panel_;
  bool surviving_ = false;
  int interstitial_requests_ = 0;
};

}  // namespace bs
