#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tree.h"
#include "game/weapons/gun.h"
#include "tests/scene/control_screen/screen_scene.h"

namespace bs::screentest {
namespace {

// Where a graphic falls in this frame's drawing order (later is drawn on top).
std::optional<std::size_t> DrawIndex(World& world, const Graphic* graphic) {
  std::vector<UiDrawItem> items = UiTree::CollectDrawItems(world);
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].graphic == graphic) return i;
  }
  return std::nullopt;
}

struct GunButton {
  const char* button;
  const char* indicator;
  const char* label;
};
constexpr GunButton kGunButtons[] = {
    {"LongRangBtn", "LongRangShootIndicator", "DECK GUN"},
    {"ShortRangeLeftBtn", "ShortRangeLeftShootIndicator", "LEFT"},
    {"ShortRangeRightBtn", "ShortRangeRightShootIndicator", "RIGHT"},
};

class ReloadIndicator : public ::testing::TestWithParam<bool> {
 protected:
  ScreenSetup Setup() const {
    ScreenSetup setup;
    setup.level_screen = GetParam();
    return setup;
  }
};

TEST_P(ReloadIndicator, FillsTranslucentlyUnderTheGunButtonsLabel) {
  ScreenScene scene(Setup());
  for (const GunButton& gun : kGunButtons) {
    SCOPED_TRACE(gun.button);
    GameObject* button = scene.world.Find(gun.button);
    ASSERT_NE(button, nullptr);
    Transform* fill_object = button->transform().Find(gun.indicator);
    Transform* label_object = button->transform().Find("Text");
    ASSERT_NE(fill_object, nullptr);
    ASSERT_NE(label_object, nullptr);
    auto* fill = fill_object->gameObject().GetComponent<Image>();
    auto* label = label_object->gameObject().GetComponent<Text>();
    ASSERT_NE(fill, nullptr);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), gun.label);

    // A full indicator, as just after a shot.
    fill->SetFillAmount(1.0f);
    std::optional<std::size_t> fill_at = DrawIndex(scene.world, fill);
    std::optional<std::size_t> label_at = DrawIndex(scene.world, label);
    ASSERT_TRUE(fill_at.has_value());
    ASSERT_TRUE(label_at.has_value());
    EXPECT_LT(*fill_at, *label_at) << "the label must be drawn over the reload fill";
    // The button's own face shows through the fill, and the label stays solid white on it.
    EXPECT_LT(fill->color().a, 0.6f);
    EXPECT_EQ(label->color(), Color::white());
    // The fill never takes a press meant for the button.
    EXPECT_FALSE(fill->raycastTarget());
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, ReloadIndicator, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "LevelScreen" : "BattleScreen");
                         });

TEST(ReloadIndicatorWhileReloading, ARightBroadsideThatFiredEveryBarrelShowsItsFillUnderRight) {
  ScreenScene scene;
  ASSERT_TRUE(scene.driver.Click("ShortRangeRightBtn")) << scene.driver.lastError();
  Image* fill = scene.screen().ShortRangeRightShootIndicator.get();
  ASSERT_NE(fill, nullptr);
  // Every barrel fired: the next one in turn is reloading, so the indicator shows.
  for (int press = 0; press < 12 && fill->fillAmount() <= 0.0f; ++press) {
    ASSERT_TRUE(scene.driver.Click("ButtonShortRange")) << scene.driver.lastError();
  }
  ASSERT_GT(fill->fillAmount(), 0.5f);
  Text* label = scene.world.Find("ShortRangeRightBtn")
                    ->transform()
                    .Find("Text")
                    ->gameObject()
                    .GetComponent<Text>();
  EXPECT_LT(DrawIndex(scene.world, fill), DrawIndex(scene.world, label));
  // The button still takes a press on its label while it reloads.
  EXPECT_TRUE(scene.driver.IsPressable("ShortRangeRightBtn")) << scene.driver.lastError();
}

}  // namespace
}  // namespace bs::screentest
