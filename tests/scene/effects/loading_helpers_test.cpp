/*
 * Checks the loading tips, the spinner and the frame-rate meter in small worlds stepped by hand,
 * so the results depend on simulated frames. The tip tests start from a stored rotation index,
 * either left by an earlier world or preset. The spinner is read directly after it is shown and
 * again after a run of frames. The meter tests share a fixture that sets the component's fields
 * before the first step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/prefs/memory_preference_backend.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "game/effects/banch_mark.h"
#include "game/effects/spinner.h"
#include "game/effects/tips.h"

namespace bs {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

TEST(Tips, EachLoadingScreenShowsTheNextTipAndTheEighthStartsOver) {
  // The disk outlives the world made in each pass, so the index saved by one loading screen is
  // read by the next. With a disk per world, all eight screens would show the first tip.
  auto disk = std::make_shared<MemoryPreferenceBackend::Disk>();
  std::vector<std::string> shown;
  for (int start = 0; start < 8; ++start) {
    World world;
    world.AddSystem<Preferences>(std::make_unique<MemoryPreferenceBackend>("device", disk),
                                 world.log());
    Text* text = ui::CreateText(world, "TipsTxt", nullptr, "", {}, {600, 80});
    auto* tips = world.CreateObject("Tips")->AddComponent<Tips>();
    tips->TipsTxt = text;
    world.Step(kFrame);
    shown.push_back(text->text());
  }
  EXPECT_EQ(shown[0], "HUNT FOR BIGGER SHIPS TO GET MORE GOLD");
  EXPECT_EQ(shown[6], "GET INTO TOP TEN ON THE LEADERBOARD\n TO GET RANDOM BONUS");
  EXPECT_EQ(shown[7], shown[0]);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(shown[static_cast<std::size_t>(i)], Tips::GameTips()[i]);
}

TEST(Tips, AStoredIndexPastTheListStartsTheRotationAgain) {
  World world;
  // 40 lies past the list, so the component falls back to index 0, shows that tip and stores 1 for
  // the next screen.
  Preferences::Of(world).SetInt("tipIndex", 40);
  Text* text = ui::CreateText(world, "TipsTxt", nullptr, "", {}, {600, 80});
  world.CreateObject("Tips")->AddComponent<Tips>()->TipsTxt = text;
  world.Step(kFrame);
  EXPECT_EQ(text->text(), Tips::GameTips()[0]);
  EXPECT_EQ(Preferences::Of(world).GetInt("tipIndex"), 1);
}

TEST(Spinner, TurnsThirtyDegreesATenthOfASecondFromTheMomentItShows) {
  World world;
  GameObject* object = world.CreateObject("Spinner");
  // Hidden while the component is added, so the first turn comes with SetActive(true) and can be
  // read without a world step.
  object->SetActive(false);
  object->AddComponent<Spinner>();
  object->SetActive(true);
  auto roll = [&] { return object->transform().localEulerAngles().z; };
  EXPECT_NEAR(roll(), 30.0f, 1e-3f) << "the first step at once";
  // 61 frames are about 1.017 s: the tenth tick has passed despite rounding and the eleventh, at
  // 1.1 s, has not. 30 + 10 * 30 gives 330 degrees.
  world.StepFrames(61);  // just over a second: ten more steps
  EXPECT_NEAR(std::fmod(roll(), 360.0f), std::fmod(30.0f * 11, 360.0f), 1e-2f);
}

// The world comes first because the initialisers of the texts use it.
struct Meter {
  World world;
  Text* fps = ui::CreateText(world, "Fps", nullptr, "", {}, {300, 40});
  Text* timer = ui::CreateText(world, "Timer", nullptr, "", {}, {300, 40});
  BanchMark* meter = nullptr;

  Meter(int seconds, bool fps_only) {
    meter = world.CreateObject("BanchMark")->AddComponent<BanchMark>();
    meter->Fps = fps;
    meter->Timer = timer;
    meter->BanchMarkTime = seconds;
    meter->IsFpsOnly = fps_only;
  }
};

TEST(BanchMark, TenSecondsCountDownFromNineAndEndWithThePointsAndTheAverage) {
  Meter m(10, false);
  m.world.Step(kFrame);
  EXPECT_EQ(m.timer->text(), "Time left: 9");
  m.world.StepSeconds(1.0f);
  EXPECT_EQ(m.fps->text(), "Fps: 60");
  m.world.StepSeconds(8.0f);
  EXPECT_EQ(m.timer->text(), "Time left: 0");
  // One frame + 1 + 8 + 1.1 s is about 10.12 s, just past the ten-second length.
  m.world.StepSeconds(1.1f);
  const int frames = m.meter->TotalFrames;
  EXPECT_EQ(m.fps->text().rfind("Points: ", 0), 0u) << m.fps->text();
  EXPECT_EQ(m.timer->text(), "Average Fps: 60");
  EXPECT_GE(frames, 600);
}

TEST(BanchMark, TheRateAloneKeepsShowingAndABenchmarkOfNoLengthShowsNothing) {
  Meter rate_only(5, true);
  rate_only.world.StepSeconds(30.0f);
  EXPECT_EQ(rate_only.fps->text(), "Fps: 60");
  EXPECT_FALSE(rate_only.timer->gameObject().activeSelf());

  Meter none(0, true);
  none.world.StepSeconds(3.0f);
  EXPECT_EQ(none.fps->text(), "");
}

}  // namespace
}  // namespace bs
