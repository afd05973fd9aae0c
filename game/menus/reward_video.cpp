/*
 * Pays the bonus for a completed video and runs the wait until the next one. CheckCharacterReward
 * stores the end of the wait, starts the countdown that keeps the button unusable and sends off
 * the coin; the gold is added when the coin arrives. Start resumes a stored wait with the same
 * countdown. The end is kept as text that FormatUtc writes and ParseUtc reads back.
 */
#include "game/menus/reward_video.h"

#include <cstdio>

#include "engine/core/world.h"
#include "engine/math/quat.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/accounts/utc_clock.h"
#include "game/data/player_stats.h"
#include "game/data/pref_keys.h"
#include "game/menus/main_menu.h"

namespace bs {
namespace {

constexpr float kUnusableAfterSeconds = 2.0f;
constexpr std::int64_t kDayMs = 24 * 60 * 60 * 1000;

// Spherical interpolation of two positions seen from the origin, as the battle's gold flies.
Vec3 SlerpPosition(Vec3 a, Vec3 b, float t) {
  t = Mathf::Clamp01(t);
  const float a_length = a.magnitude();
  const float b_length = b.magnitude();
  const Vec3 axis = Vec3::Cross(a, b);
  // With a point at the origin, or both on one line through it, there is no axis to turn about,
  // and dividing by its length would give no usable direction. The coin then flies straight.
  if (a_length < 1e-5f || b_length < 1e-5f || axis.magnitude() < 1e-6f) {
    return Vec3::Lerp(a, b, t);
  }
  // Direction and length change separately: from (2, 0, 0) to (0, 4, 0) at t = 0.5 the direction
  // has turned 45 degrees and the length is 3.
  const Vec3 dir = Quat::AngleAxis(Vec3::Angle(a, b) * t, axis / axis.magnitude()) * (a / a_length);
  return dir * (a_length + (b_length - a_length) * t);
}

}  // namespace

std::string RewardVideo::FormatLeft(std::int64_t left_ms) {
  // To the nearest second: the countdown ticks a frame after each whole second has passed.
  const std::int64_t seconds = (left_ms + 500) / 1000;
  char text[16];
  // With 3598984 ms left, a second and a frame into the hour, this gives 3599 seconds, shown as
  // 59:59. Minutes wrap at 60, so a full hour would read 00:00.
  std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(seconds / 60 % 60),
                static_cast<int>(seconds % 60));
  return text;
}

std::string RewardVideo::FormatUtc(std::int64_t unix_ms) {
  // The remainder is made positive so that a time before 1970 also falls into its own day: -1
  // gives 86399999, and the day starts at -86400000.
  const std::int64_t day_start = unix_ms - ((unix_ms % kDayMs) + kDayMs) % kDayMs;
  const UtcDate date = UtcClock::DateOf(day_start);
  const std::int64_t ms = unix_ms - day_start;
  const std::int64_t second = ms / 1000;
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", date.year, date.month,
                date.day, static_cast<int>(second / 3600), static_cast<int>(second / 60 % 60),
                static_cast<int>(second % 60), static_cast<int>(ms % 1000));
  return text;
}

std::optional<std::int64_t> RewardVideo::ParseUtc(std::string_view text) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, ms = 0;
  char end = 0;
  const std::string copy(text);
  // The eighth field is the closing Z, so a text cut short fails. 24 is the length FormatUtc
  // writes for a four-digit year. The field widths already cap ms at 999, so only its sign is
  // tested.
  if (copy.size() != 24 ||
      std::sscanf(copy.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d.%3d%c", &year, &month, &day, &hour,
                  &minute, &second, &ms, &end) != 8 ||
      end != 'Z' || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 ||
      minute < 0 || minute > 59 || second < 0 || second > 59 || ms < 0 || year < 1970) {
    return std::nullopt;
  }
  return UtcClock::UnixMsOf(year, month, day) +
         ((hour * 60 + minute) * 60 + second) * std::int64_t{1000} + ms;
}

std::int64_t RewardVideo::Now() {
  return world().Context<UtcClock>().NowUnixMs();
}

std::int64_t RewardVideo::LastVideoTime() {
  const Preferences& prefs = Preferences::Of(world());
  if (prefs.HasKey(pref_keys::kLastVideoTime)) {
    if (auto stored = ParseUtc(prefs.GetString(pref_keys::kLastVideoTime, ""))) return *stored;
  }
  // This lies in the past, so CooldownCheck finds no wait to resume.
  return Now() - kCooldownMs;
}

void RewardVideo::SetLastVideoTime(std::int64_t unix_ms) {
  Preferences::Of(world()).SetString(pref_keys::kLastVideoTime, FormatUtc(unix_ms));
}

void RewardVideo::SetButtonUsable(bool usable) {
  if (Button* button = BonusBtn.get()) button->SetInteractable(usable);
}

void RewardVideo::Start() {
  StartRoutine("Start", CooldownCheck());
}

Routine RewardVideo::CooldownCheck() {
  // A time still ahead means a wait is running, perhaps one begun before the app was last closed.
  if (LastVideoTime() > Now()) {
    StartRoutine("Countdown", Countdown());
    co_return;
  }
  co_await WaitSeconds{kUnusableAfterSeconds};
  SetButtonUsable(false);
}

Routine RewardVideo::Countdown() {
  SetButtonUsable(false);
  Button* button = BonusBtn.get();
  Text* label = nullptr;
  if (button != nullptr && button->transform().childCount() > 0) {
    label = button->transform().GetChild(0)->gameObject().GetComponent<Text>();
  }
  // The end is read once; a new reward stores a later end and starts this routine again.
  const std::int64_t end = LastVideoTime();
  while (true) {
    // The wait comes first, so the label keeps its old text for the first second.
    co_await WaitSeconds{1.0f};
    const std::int64_t now = Now();
    if (end > now) {
      if (label != nullptr) label->SetText(FormatLeft(end - now));
      continue;
    }
    if (label != nullptr) label->SetText("BONUS");
    SetButtonUsable(true);
    co_return;
  }
}

void RewardVideo::CheckCharacterReward(bool completed, std::string_view advertiser) {
  World& w = world();
  w.log().Info("Closed rewarded from: " + std::string(advertiser) + " -> Completed " +
               (completed ? "True" : "False"));
  if (!completed) return;
  // Countdown takes its end from the stored time, so the new end has to be stored before the
  // routine starts.
  SetLastVideoTime(Now() + kCooldownMs);
  StopRoutine("Countdown");
  StartRoutine("Countdown", Countdown());
  // The upper bound given to Range is itself excluded, so the + 1 keeps kMostBonus possible.
  const int amount = w.rng().Range(kLeastBonus, kMostBonus + 1);
  const Vec3 start = BonusBtn ? BonusBtn->transform().position() : Vec3::zero();
  StopRoutine("Coin");
  StartRoutine("Coin", FlyCoin(start, amount));
}

Routine RewardVideo::FlyCoin(Vec3 start, int amount) {
  GameObject* coin = GoldAnimated.get();
  if (coin != nullptr) {
    coin->SetActive(true);
    if (Transform* text = coin->transform().Find("GoldTxt")) {
      if (auto* label = text->gameObject().GetComponent<Text>()) {
        label->SetText(std::to_string(amount));
      }
    }
  }
  float step = 0.0f;
  while (step < 1.0f) {
    // Half the frame time is added, so the flight takes about 2 seconds. The last step may pass 1,
    // which SlerpPosition clamps.
    step += world().time().deltaTime() * 0.5f;
    // The target is read each frame, so the coin follows it if it moves; without a target the coin
    // stays at its start.
    const Vec3 end = EndTransform ? EndTransform->transform().position() : start;
    // The coin is fetched again after each frame, as it may be gone by then; the flight time still
    // runs out and the gold is still paid.
    if (GameObject* flying = GoldAnimated.get()) {
      flying->transform().SetPosition(SlerpPosition(start, end, step));
    }
    co_await NextFrame{};
  }
  World& w = world();
  if (MainMenu* menu = MainMenu::instance(w)) menu->buybuttonclicksound();
  PlayerStats::SetZLATO(w, PlayerStats::ZLATO(w) + amount);
  if (GameObject* flying = GoldAnimated.get()) flying->SetActive(false);
}

void RewardVideo::ClickShowRewardedAd() {}

}  // namespace bs
