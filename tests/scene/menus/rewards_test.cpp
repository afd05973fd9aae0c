/*
 * Follows adverts from the request to the reward. Network A asks the fake backend, the manager
 * falls back to the adverts bundled with the game, and one AdvertPanel shows whichever is found; a
 * rewarded video watched to its end pays gold if its slot is the right one. The bonus button has
 * its own reward and an hour's countdown, tested through a fixture that sets the clock. Time
 * passes only through StepSeconds, which moves countdowns, answers and flying gold alike.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "content/adverts/advert_pictures.h"
#include "engine/graphics/png_picture.h"
#include "engine/graphics/texture_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/accounts/utc_clock.h"
#include "game/data/player_stats.h"
#include "game/data/pref_keys.h"
#include "game/menus/admanager.h"
#include "game/menus/advert_panel.h"
#include "game/menus/house_advert_network.h"
#include "game/menus/reward_video.h"
#include "tests/scene/menus/menu_scene.h"

namespace bs::menutest {
namespace {

constexpr float kRewardedSeconds = static_cast<float>(AdvertPanel::kRewardedSeconds);

// The title is put into the JSON as it is, so it must hold no quotes or backslashes.
std::string HouseAdvertBody(int id, const std::string& title) {
  return R"({"advert": {"id": )" + std::to_string(id) + R"(, "title": ")" + title +
         R"(", "picture": "advert-empress", "target": "https://broadside.invalid/shipyard"}})";
}

// The first video is closed 3.5 s before its end: 1.5 s and then the full length less 5 s have
// passed. The second runs half a second over and turns 1000 gold into 1150.
TEST(FreeReward, ARewardedVideoWatchedToItsEndPays150AndOneClosedEarlyPaysNothing) {
  MenuScene scene({.before_load = [](World& w) { PlayerStats::SetZLATO(w, 1000); }});
  // No backend answers: network A has nothing, the game's own adverts of network B play.
  ASSERT_TRUE(scene.driver.Click("watchvideo")) << scene.driver.lastError();
  EXPECT_TRUE(scene.Shown("AdvertScreen"));
  EXPECT_TRUE(scene.Shown("CloseAdvert")) << "a rewarded video may be closed at any time";
  scene.world.StepSeconds(1.5f);
  EXPECT_EQ(scene.TextOf("RewardCountdown"), "REWARD IN 14");
  scene.world.StepSeconds(kRewardedSeconds - 5.0f);
  ASSERT_TRUE(scene.driver.Click("CloseAdvert"));
  EXPECT_FALSE(scene.Shown("AdvertScreen"));
  // Another full length passes after the early close, to show that the closed video does not run
  // on unseen and pay later.
  scene.world.StepSeconds(kRewardedSeconds);
  EXPECT_EQ(PlayerStats::ZLATO(scene.world), 1000) << "closed early";

  ASSERT_TRUE(scene.driver.Click("watchvideo"));
  scene.world.StepSeconds(kRewardedSeconds + 0.5f);
  EXPECT_EQ(scene.TextOf("RewardCountdown"), "REWARD EARNED");
  EXPECT_EQ(PlayerStats::ZLATO(scene.world), 1150);
  // The payment must also refresh the texts already on the screen and on the ships panel, not just
  // the stored balance.
  EXPECT_EQ(scene.TextOf("ZLATO_TXT"), "1150");
  EXPECT_EQ(scene.menu().ShipscoinsText->text(), "1150");
  ASSERT_TRUE(scene.driver.Click("CloseAdvert"));
  EXPECT_EQ(PlayerStats::ZLATO(scene.world), 1150) << "paid once";
}

// The panel reports the reward as earned for any slot; whether gold is paid depends on the slot
// number. Slot 3 completes like the free-gold button's video but leaves the balance alone.
TEST(FreeReward, AVideoWatchedForAnotherSlotPaysNothing) {
  MenuScene scene({.before_load = [](World& w) { PlayerStats::SetZLATO(w, 1000); }});
  admanager::Of(scene.world).ShowRewardedVideAdGeneric(3);
  scene.world.StepSeconds(kRewardedSeconds + 0.5f);
  EXPECT_EQ(scene.TextOf("RewardCountdown"), "REWARD EARNED");
  EXPECT_EQ(PlayerStats::ZLATO(scene.world), 1000);
}

// The fake web has no script for the advert address, so both requests made at the start have
// failed by the time the scene is ready. Showing an advert then has to use the bundled ones, and
// also makes network A try again.
TEST(HouseAdverts, WithoutABackendNetworkAHasNothingAndTheManagerFallsBackToB) {
  MenuScene scene;
  auto* house = dynamic_cast<HouseAdvertNetwork*>(admanager::Of(scene.world).networkA());
  ASSERT_NE(house, nullptr);
  EXPECT_EQ(house->interstitialState(), HouseAdvertNetwork::State::kFailed);
  EXPECT_EQ(house->rewardedState(), HouseAdvertNetwork::State::kFailed);
  EXPECT_FALSE(house->IsInterstitialLoaded());
  admanager::Of(scene.world).ShowGenericVideoAd();
  EXPECT_TRUE(scene.Shown("AdvertScreen")) << "one of the adverts that come with the game";
  EXPECT_EQ(scene.http->CountRequests("GET", "/v1/adverts/house"), 3)
      << "the start's two, and the interstitial asked for again";
}

TEST(HouseAdverts, AnAdvertFromTheBackendIsShownClosableAfterAFewSecondsAndCounted) {
  MenuScene scene({.before_load = [](World& w) {
    auto* http = dynamic_cast<FakeHttpTransport*>(&w.FindSystem<HttpSystem>()->transport());
    // The answer takes 0.5 s, so the three frames of the start find the advert still loading and
    // 0.6 s later it is there.
    http->Script("GET", "/v1/adverts/house",
                 FakeHttpAnswer::Text(200, HouseAdvertBody(7, "THE EMPRESS AWAITS"), 0.5));
    http->Script("POST", "/v1/events", FakeHttpAnswer::Text(202, R"({"accepted": true})"));
  }});
  auto* house = dynamic_cast<HouseAdvertNetwork*>(admanager::Of(scene.world).networkA());
  ASSERT_NE(house, nullptr);
  EXPECT_EQ(house->interstitialState(), HouseAdvertNetwork::State::kLoading);
  scene.world.StepSeconds(0.6f);
  ASSERT_TRUE(house->IsInterstitialLoaded());
  EXPECT_TRUE(house->IsRewardedVideoLoaded());

  scene.menu().showad();
  // The advert does not have to appear in the frame of the call; by 0.9 s it is up but cannot be
  // closed yet.
  scene.world.StepSeconds(0.9f);
  EXPECT_TRUE(scene.Shown("AdvertScreen"));
  EXPECT_EQ(scene.TextOf("AdvertTitle"), "THE EMPRESS AWAITS");
  EXPECT_EQ(scene.world.Find("AdvertPicture")->GetComponent<Image>()->sprite(), "advert-empress")
      << "the picture the backend names";
  EXPECT_FALSE(scene.Shown("CloseAdvert")) << "an interstitial is closable after a few seconds";
  // Showing an advert uses it up, so the network has to fetch another before the next
  // interstitial.
  EXPECT_FALSE(house->IsInterstitialLoaded());
  ASSERT_TRUE(scene.driver.Click("VisitAdvert"));
  ASSERT_EQ(scene.device->opened().size(), 1u);
  EXPECT_EQ(scene.device->opened()[0], "https://broadside.invalid/shipyard");
  scene.world.StepSeconds(AdvertPanel::kInterstitialCloseSeconds);
  ASSERT_TRUE(scene.driver.Click("CloseAdvert")) << scene.driver.lastError();
  EXPECT_FALSE(scene.Shown("AdvertScreen"));

  admanager::Of(scene.world).ShowRewardedVideAdGeneric(0);
  scene.world.StepSeconds(kRewardedSeconds + 0.5f);
  ASSERT_TRUE(scene.driver.Click("CloseAdvert"));
  // Gives the last event time to be sent before the requests are read.
  scene.world.StepSeconds(0.1f);
  std::vector<std::string> events;
  for (const HttpRequest& request : scene.http->requests()) {
    // Advert and version requests are recorded in the same list, so only the events are picked
    // out, in the order they were sent.
    if (request.url.find("/v1/events") == std::string::npos) continue;
    const nlohmann::json body = nlohmann::json::parse(request.body);
    events.push_back(body["name"].get<std::string>() + " " +
                     body["parameters"]["kind"].get<std::string>() + " " +
                     body["parameters"]["network"].get<std::string>());
    EXPECT_EQ(body["parameters"]["title"], "THE EMPRESS AWAITS");
  }
  EXPECT_EQ(events,
            (std::vector<std::string>{"AdvertShown interstitial A", "AdvertClicked interstitial A",
                                      "AdvertShown rewarded A", "AdvertCompleted rewarded A"}));
  // The advert shown had the id 7, and the newest request passes that id on as "after=7".
  EXPECT_EQ(scene.http->requests().back().url.find("after=7") != std::string::npos, true)
      << "the next advert is the one after the last shown";
}

// Runs in a bare World with no menu. A bundled name that is misspelt or a file that does not
// decode would only show up in play as a poster without a picture, so each one is decoded here.
TEST(AdvertPictures, EveryAdvertTheGameNamesHasAPictureThatDecodes) {
  World world;
  for (const char* name : {"advert-team-battle", "advert-empress", "advert-friends",
                           "advert-etruscan", "advert-free-for-all", "advert-top-ten"}) {
    const auto file = FindBundledFile(kAdvertPictures, name);
    ASSERT_TRUE(file) << name;
    std::string error;
    const TextureHandle picture = png_picture::Register(world, name, *file, error);
    ASSERT_NE(picture, nullptr) << name << ": " << error;
    // All pictures share one size, twice as wide as high.
    EXPECT_EQ(picture->width, 720) << name;
    EXPECT_EQ(picture->height, 360) << name;
  }
}

// A rewarded video's panel holds the advert's picture; a picture the game lacks or cannot read
// leaves the plain poster, with a log line, and the advert plays on.
TEST(AdvertPictures, ThePanelHoldsTheAdvertsPictureAndOneThatDoesNotLoadIsLeftOut) {
  MenuScene scene;
  auto& panel = *scene.world.Find("Advert Canvas")->GetComponent<AdvertPanel>();
  const std::span<const std::uint8_t> empress = *FindBundledFile(kAdvertPictures, "advert-empress");
  // The first 200 bytes of a real picture: the file is found and starts like a PNG, but it is cut
  // off before its end.
  const BundledFile torn[] = {{"advert-torn", empress.first(200)}};
  const struct {
    const char* picture;
    std::span<const BundledFile> pictures;
    const char* logged;
  } kCases[] = {
      {"advert-empress", kAdvertPictures, nullptr},
      {"advert-kraken", kAdvertPictures,
       "advert picture \"advert-kraken\": the game has no such picture; shown without it"},
      {"advert-torn", torn, "advert picture \"advert-torn\": unreadable PNG"},
  };
  // One panel serves all three cases, so each round closes its advert before the next is shown.
  // The good picture comes first, which also shows that it does not stay on for the two that fail.
  for (const auto& c : kCases) {
    panel.Pictures = c.pictures;
    ASSERT_TRUE(panel.Show(
        {.advert = {"A TITLE", c.picture, "https://broadside.invalid/"}, .rewarded = true}))
        << c.picture;
    scene.world.StepSeconds(1.5f);
    // The picture's object stays active even when nothing could be loaded; only its sprite is
    // empty.
    EXPECT_TRUE(scene.Shown("AdvertPicture")) << c.picture;
    const Image& picture = *scene.world.Find("AdvertPicture")->GetComponent<Image>();
    const TextureHandle texture = TextureRegistry::Of(scene.world).Find(c.picture);
    if (c.logged == nullptr) {
      EXPECT_EQ(picture.sprite(), c.picture);
      ASSERT_NE(texture, nullptr) << c.picture;
      EXPECT_EQ(texture->width, 720);
    } else {
      EXPECT_EQ(picture.sprite(), "") << c.picture;
      EXPECT_EQ(texture, nullptr) << c.picture;
      EXPECT_TRUE(scene.world.log().Contains(c.logged)) << c.picture;
    }
    // The countdown must read the same in all three cases: a missing picture neither stops nor
    // delays the video.
    EXPECT_EQ(scene.TextOf("RewardCountdown"), "REWARD IN 14") << c.picture;
    ASSERT_TRUE(scene.driver.Click("CloseAdvert")) << scene.driver.lastError();
  }
}

// The start asks for two adverts, an interstitial and a rewarded one; a third request within 2.1 s
// is the banner's.
TEST(AdvertBanner, TheMenusBannerComesTwoSecondsAfterItsStart) {
  MenuScene scene;
  AdvertPanel* panel = admanager::Of(scene.world).panel();
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->BannerShown(BannerPosition::kTopRight));
  scene.world.StepSeconds(2.1f);
  EXPECT_EQ(scene.http->CountRequests("GET", "/v1/adverts/house"), 3)
      << "the banner asks network A for an advert";
}

// The bonus button's countdown, with the device's clock set by the test.
class BonusButton : public testing::Test {
 protected:
  // Thirty seconds before a full hour, so that a countdown begun here has to cross it.
  static constexpr std::int64_t kStart = 1798099170000;  // 2026-12-24T07:59:30Z

  // Builds a new scene with the clock set and, if stored_end is not 0, an end time already stored
  // as if by an earlier run. Calling it again destroys the former scene, so references taken from
  // that one must not be used afterwards.
  MenuScene& Open(std::int64_t now, std::int64_t stored_end = 0) {
    scene_ = std::make_unique<MenuScene>(MenuSetup{.before_load = [=](World& w) {
      w.Context<UtcClock>().Set(now);
      PlayerStats::SetZLATO(w, 50);
      if (stored_end != 0) {
        Preferences::Of(w).SetString(pref_keys::kLastVideoTime, RewardVideo::FormatUtc(stored_end));
      }
    }});
    return *scene_;
  }
  RewardVideo& bonus() { return *scene_->world.Find("MainMenu")->GetComponent<RewardVideo>(); }
  Button& button() { return *bonus().BonusBtn; }
  std::string label() {
    // The label is the button's first child; the lookup depends on that order.
    return button().transform().GetChild(0)->gameObject().GetComponent<Text>()->text();
  }

  std::unique_ptr<MenuScene> scene_;
};

TEST_F(BonusButton, AfterABonusVideoItCountsDownTheHourAcrossTheHourBoundaryAndOffersItAgain) {
  MenuScene& scene = Open(kStart);
  scene.world.StepSeconds(2.1f);
  EXPECT_FALSE(button().interactable()) << "no video reaches it while none is running";
  // Milliseconds survive the round trip through text, and a text without them is not accepted as a
  // time.
  EXPECT_EQ(RewardVideo::ParseUtc(RewardVideo::FormatUtc(kStart + 123)), kStart + 123);
  EXPECT_EQ(RewardVideo::FormatUtc(kStart), "2026-12-24T07:59:30.000Z");
  EXPECT_EQ(RewardVideo::ParseUtc("2026-12-24T07:59:30Z"), std::nullopt);

  bonus().CheckCharacterReward(true, "B");
  // What is stored is the moment the hour ends, not the moment the video was watched; the
  // countdown is that moment less the clock.
  const std::int64_t stored = bonus().LastVideoTime();
  EXPECT_EQ(Preferences::Of(scene.world).GetString(pref_keys::kLastVideoTime),
            RewardVideo::FormatUtc(stored));
  scene.world.StepSeconds(1.0f);
  EXPECT_EQ(label(), "59:59");
  scene.world.StepSeconds(1.0f);
  EXPECT_EQ(label(), "59:58");
  // The clock passes 08:00 on the way: the minutes go on across the full hour.
  scene.world.StepSeconds(20.0f * 60.0f + 27.0f);
  EXPECT_EQ(label(), "39:31");
  scene.world.StepSeconds(2.0f);
  EXPECT_EQ(label(), "39:29");
  EXPECT_FALSE(button().interactable());
  // The 39:29 still left run out exactly here, and the button must be usable again without a
  // restart.
  scene.world.StepSeconds(39.0f * 60.0f + 29.0f);
  EXPECT_EQ(label(), "BONUS");
  EXPECT_TRUE(button().interactable());
}

// The end of the hour is read from the preferences, so the countdown carries on after a restart:
// 30 minutes stored read 29:59 after one second.
TEST_F(BonusButton, AfterARestartTheStoredHourRunsOnAndAPastOneIsNoCountdown) {
  MenuScene& scene = Open(kStart, kStart + 30 * 60 * 1000);
  EXPECT_FALSE(button().interactable());
  scene.world.StepSeconds(1.0f);
  EXPECT_EQ(label(), "29:59");
  scene.world.StepSeconds(30.0f * 60.0f);
  EXPECT_EQ(label(), "BONUS");
  EXPECT_TRUE(button().interactable());

  // An end that passed a second ago starts no countdown. The button is usable at first and then
  // follows the ordinary start, which turns it off after two seconds while no video is running.
  Open(kStart, kStart - 1000);
  EXPECT_TRUE(button().interactable());
  scene_->world.StepSeconds(2.1f);
  EXPECT_FALSE(button().interactable()) << "made unusable two seconds after the start";
}

TEST_F(BonusButton, ACompletedBonusVideoFliesBetween100And499GoldToTheCounterAndAnOpenOneNone) {
  MenuScene& scene = Open(kStart);
  bonus().CheckCharacterReward(false, "A");
  // Longer than the 2 s the gold takes to fly, so a reward given by mistake would have arrived.
  scene.world.StepSeconds(3.0f);
  EXPECT_EQ(PlayerStats::ZLATO(scene.world), 50);
  int before = 50;
  // The amount is drawn at random, so twenty videos give the limits a fair trial. Each must add
  // exactly the amount shown in flight to the balance before it.
  for (int video = 0; video < 20; ++video) {
    bonus().CheckCharacterReward(true, "A");
    EXPECT_TRUE(scene.Shown("GoldAnimated"));
    const int amount = std::stoi(scene.TextOf("GoldTxt"));
    EXPECT_GE(amount, RewardVideo::kLeastBonus);
    EXPECT_LE(amount, RewardVideo::kMostBonus);
    // At 1.9 s the gold is still on its way and the balance unchanged; at 2.1 s it has been paid
    // and the animation is gone.
    scene.world.StepSeconds(1.9f);
    EXPECT_EQ(PlayerStats::ZLATO(scene.world), before) << "still flying";
    scene.world.StepSeconds(0.2f);
    EXPECT_EQ(PlayerStats::ZLATO(scene.world), before + amount);
    EXPECT_FALSE(scene.Shown("GoldAnimated"));
    before += amount;
  }
}

}  // namespace
}  // namespace bs::menutest
