#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/math/vec3.h"
#include "engine/routines/routine.h"

namespace bs {

class Button;

// The bonus button of the main menu: after a bonus video it pays a random 100 to 499 gold, which
// flies as a coin to the gold counter, and then waits an hour, counting down the minutes and
// seconds on its label. The hour is kept as a UTC time, so it runs on across restarts.
class RewardVideo : public Component {
 public:
  static constexpr int kLeastBonus = 100;
  static constexpr int kMostBonus = 499;
  static constexpr std::int64_t kCooldownMs = 60 * 60 * 1000;

  // Its first child is the label with the countdown.
  Ref<Button> BonusBtn;
  // The coin; its child "GoldTxt" shows the amount.
  Ref<GameObject> GoldAnimated;
  Ref<GameObject> EndTransform;

  // When the bonus is offered again, UTC milliseconds since 1970; stored as "LastVideoTime"
  // ("2026-12-23T10:00:00.000Z"), an hour ago when absent or unreadable.
  std::int64_t LastVideoTime();
  void SetLastVideoTime(std::int64_t unix_ms);

  void Start() override;
  void CheckCharacterReward(bool completed, std::string_view advertiser);
  void ClickShowRewardedAd();

  // "{0:D2}:{1:D2}": the minutes within the hour and the seconds of what is left, to the nearest
  // second.
  static std::string FormatLeft(std::int64_t left_ms);
  static std::string FormatUtc(std::int64_t unix_ms);
  static std::optional<std::int64_t> ParseUtc(std::string_view text);

 private:
  Routine CooldownCheck();
  Routine Countdown();
  Routine FlyCoin(Vec3 start, int amount);
  std::int64_t Now();
  void SetButtonUsable(bool usable);
};

}  // namespace bs
