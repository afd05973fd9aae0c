/*
 * Checks the counting in AdvertService: a request counts even when nothing can be shown, and a
 * showing uses up the ready advert.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/world.h"
#include "game/menus/advert_service.h"

namespace bs {
namespace {

TEST(AdvertService, KeepsEveryRequestAndShowsOnlyAReadyAdvertOnce) {
  World world;
  AdvertService& adverts = AdvertService::Of(world);
  adverts.ShowGenericVideoAd();
  EXPECT_EQ(adverts.interstitialRequests(), 1);
  EXPECT_EQ(adverts.interstitialsShown(), 0);
  adverts.SetInterstitialReady(true);
  adverts.ShowGenericVideoAd();
  adverts.ShowGenericVideoAd();
  EXPECT_EQ(adverts.interstitialRequests(), 3);
  // Three requests but one showing: the first came before an advert was ready, the second used it
  // up, and the third found none.
  EXPECT_EQ(adverts.interstitialsShown(), 1);
  EXPECT_FALSE(adverts.interstitialReady());

  adverts.SetRewardedReady(true);
  adverts.ShowRewardedVideAdGeneric(0);
  adverts.ShowRewardedVideAdGeneric(2);
  // The list keeps the arguments in call order, including the 2 whose request showed nothing.
  EXPECT_EQ(adverts.rewardedRequests(), (std::vector<int>{0, 2}));
  EXPECT_EQ(adverts.rewardedShown(), 1);
}

TEST(AdvertService, EachWorldHasItsOwn) {
  World first;
  World second;
  AdvertService::Of(first).ShowGenericVideoAd();
  EXPECT_EQ(AdvertService::Of(second).interstitialRequests(), 0);
}

}  // namespace
}  // namespace bs
