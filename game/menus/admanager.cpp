/*
 * Decides which of two advert networks serves each request and pays out rewarded videos. Awake
 * claims a per-World slot, builds the one advert panel and makes both networks on it; Start then
 * has network A load its first adverts. A rewarded request leaves its reward slot in the
 * preferences, and the network's callback later reads it back to choose the payment. Banner calls
 * go straight to network A.
 */
#include "game/menus/admanager.h"

#include <string>

#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/prefs/preferences.h"
#include "game/data/pref_keys.h"
#include "game/menus/advert_panel.h"
#include "game/menus/bundled_advert_network.h"
#include "game/menus/freerewardscript.h"
#include "game/menus/house_advert_network.h"

namespace bs {
namespace {

// Kept in the World's context, so each World has its own manager and two Worlds do not share one.
struct AdManagerSlot {
  Ref<admanager> manager;
};

}  // namespace

admanager* admanager::instance(World& world) {
  return world.Context<AdManagerSlot>().manager.get();
}

// Callers use the result at once, and the banner calls dereference a_ unchecked, so Awake must
// have made the networks by the time this returns.
admanager& admanager::Of(World& world) {
  if (admanager* found = instance(world)) return *found;
  return *world.CreateObject("admanager")->AddComponent<admanager>();
}

void admanager::Awake() {
  World& w = world();
  Ref<admanager>& slot = w.Context<AdManagerSlot>().manager;
  // A duplicate leaves before it sets surviving_ or makes networks. Its OnDestroy and Start test
  // that flag, so they neither clear the first manager's slot nor touch its own null network
  // pointers.
  if (slot && slot.get() != this) {
    w.Destroy(&gameObject());
    return;
  }
  slot = this;
  surviving_ = true;
  w.DontDestroyOnLoad(&gameObject());
  AdvertPanel* panel = AdvertPanel::Build(w);
  panel_ = panel;
  // Networks handed over beforehand are kept. Those made here share one panel and report a
  // finished video to the same method, so the payment does not depend on which network showed it.
  if (!a_) {
    a_ = std::make_unique<HouseAdvertNetwork>(w, *panel, [this] { rewardOfRewardedVideo(); });
  }
  if (!b_) {
    b_ = std::make_unique<BundledAdvertNetwork>(*panel, BundledAdverts(),
                                                [this] { rewardOfRewardedVideo(); });
  }
}

void admanager::OnDestroy() {
  if (!surviving_) return;
  Ref<admanager>& slot = world().Context<AdManagerSlot>().manager;
  if (slot.get() == this) slot = nullptr;
}

void admanager::Start() {
  if (!surviving_) return;
  a_->RequestInterstitial();
  a_->LoadRewardedVideo();
}

// Both arguments must be non-null, since the show methods do not check them. The requests made in
// Start are not repeated for a network A that arrives after it.
void admanager::UseNetworks(std::unique_ptr<AdvertNetworkA> a, std::unique_ptr<AdvertNetworkB> b) {
  a_ = std::move(a);
  b_ = std::move(b);
}

bool admanager::CheckInternet() {
  return Device::Of(world()).InternetReachable();
}

// The comparison is strict: a device reporting exactly 2000 MB does not qualify, one reporting
// 2001 does.
bool admanager::EnoughMemory() {
  return Device::Of(world()).SystemMemorySize() > kEnoughMemoryMegabytes;
}

void admanager::ShowGenericVideoAd() {
  ++interstitial_requests_;
  if (!CheckInternet()) {
    world().log().Info("admanager: no network; no interstitial");
    return;
  }
  if (InterstitialPriorityA) {
    if (a_->IsInterstitialLoaded()) {
      a_->ShowInterstitial();
      return;
    }
    if (b_->IsReady() && EnoughMemory()) b_->ShowInterstitial();
    // Reached only when A had nothing loaded; asking now gives it a chance to be ready for the
    // next call, whether or not B filled this one.
    a_->RequestInterstitial();
    return;
  }
  if (!b_->IsReady()) {
    a_->ShowInterstitial();
  } else if (EnoughMemory()) {
    b_->ShowInterstitial();
  }
}

void admanager::ShowRewardedVideAdGeneric(int slot) {
  if (!CheckInternet()) {
    world().log().Info("admanager: no network; no rewarded video");
    return;
  }
  // Must be stored before any video starts, because the networks' callback takes no argument and
  // rewardOfRewardedVideo can learn the slot only from here.
  Preferences::Of(world()).SetInt(pref_keys::kRewardKey.name, slot);
  if (RewardedPriorityB) {
    if (b_->IsReady(AdvertNetworkB::kRewardedVideo) && EnoughMemory()) {
      b_->ShowRewardedVideo(AdvertNetworkB::kRewardedVideo);
    } else {
      a_->ShowRewardedVideo();
    }
    return;
  }
  if (a_->IsRewardedVideoLoaded()) {
    a_->ShowRewardedVideo();
  } else if (EnoughMemory()) {
    b_->ShowRewardedVideo(AdvertNetworkB::kRewardedVideo);
  }
}

void admanager::rewardOfRewardedVideo() {
  World& w = world();
  const int slot =
      Preferences::Of(w).GetInt(pref_keys::kRewardKey.name, pref_keys::kRewardKey.default_value);
  if (slot == kFreeRewardSlot) {
    freerewardscript::getreward(w);
    return;
  }
  w.log().Info("admanager: reward slot " + std::to_string(slot) + " pays nothing");
}

void admanager::showbannerbottomLeft() {
  a_->ShowBanner(BannerPosition::kBottomLeft);
}
void admanager::showbannerbottomRight() {
  a_->ShowBanner(BannerPosition::kBottomRight);
}
void admanager::showbannerTopLeft() {
  a_->ShowBanner(BannerPosition::kTopLeft);
}
void admanager::showbannerTopRight() {
  a_->ShowBanner(BannerPosition::kTopRight);
}
void admanager::showBoxBanner() {
  a_->ShowBanner(BannerPosition::kBox);
}
void admanager::hidebannerbottomLeft() {
  a_->HideBanner(BannerPosition::kBottomLeft);
}
void admanager::hidebannerbottomRight() {
  a_->HideBanner(BannerPosition::kBottomRight);
}
void admanager::hidebannerTopLeft() {
  a_->HideBanner(BannerPosition::kTopLeft);
}
void admanager::hidebannerTopRight() {
  a_->HideBanner(BannerPosition::kTopRight);
}
void admanager::hideBoxBanner() {
  a_->HideBanner(BannerPosition::kBox);
}

}  // namespace bs
