#pragma once
// Advert networks whose readiness a test sets; every advert they show is noted in one list
// ("A interstitial", "B rewarded", ...), and the manager's requests are counted.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"
#include "engine/device/recording_device_backend.h"
#include "game/menus/admanager.h"
#include "game/menus/advert_networks.h"

namespace bs::adtest {

struct Shown {
  std::vector<std::string> adverts;
};

class FakeNetworkA : public AdvertNetworkA {
 public:
  explicit FakeNetworkA(Shown& shown) : shown_(shown) {}

  void RequestInterstitial() override { ++interstitial_requests; }
  bool IsInterstitialLoaded() const override { return loaded; }
  void ShowInterstitial() override {
    if (loaded) shown_.adverts.push_back("A interstitial");
  }
  void LoadRewardedVideo() override { ++rewarded_loads; }
  bool IsRewardedVideoLoaded() const override { return loaded; }
  void ShowRewardedVideo() override {
    if (loaded) shown_.adverts.push_back("A rewarded");
  }
  void ShowBanner(BannerPosition) override {}
  void HideBanner(BannerPosition) override {}

  bool loaded = false;
  int interstitial_requests = 0;
  int rewarded_loads = 0;

 private:
  Shown& shown_;
};

class FakeNetworkB : public AdvertNetworkB {
 public:
  explicit FakeNetworkB(Shown& shown) : shown_(shown) {}

  bool IsReady() const override { return ready; }
  bool IsReady(std::string_view placement) const override {
    return ready && placement == kRewardedVideo;
  }
  void ShowInterstitial() override {
    if (ready) shown_.adverts.push_back("B interstitial");
  }
  void ShowRewardedVideo(std::string_view placement) override {
    if (IsReady(placement)) shown_.adverts.push_back("B rewarded");
  }

  bool ready = false;

 private:
  Shown& shown_;
};

// The World's advert manager with fake networks in place of the game's own, on a device that
// tells its memory and network as the test says (a recording device unless the World has one).
struct FakeAdverts {
  explicit FakeAdverts(World& world) : device(Recording(world)), manager(admanager::Of(world)) {
    auto made_a = std::make_unique<FakeNetworkA>(shown);
    auto made_b = std::make_unique<FakeNetworkB>(shown);
    a = made_a.get();
    b = made_b.get();
    manager.UseNetworks(std::move(made_a), std::move(made_b));
  }

  static RecordingDeviceBackend& Recording(World& world) {
    auto* recording = dynamic_cast<RecordingDeviceBackend*>(&Device::Of(world).backend());
    return recording != nullptr ? *recording : RecordingDeviceBackend::Install(world);
  }

  Shown shown;
  RecordingDeviceBackend& device;
  admanager& manager;
  FakeNetworkA* a = nullptr;
  FakeNetworkB* b = nullptr;
};

}  // namespace bs::adtest
