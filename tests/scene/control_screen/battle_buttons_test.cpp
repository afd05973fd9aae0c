/*
 * Checks where the four battle buttons stand once the screen is up, with and without a place and
 * size saved in SecurePrefs. Each SavedCase is written in before_load, so the values are already
 * there when the buttons read them, and each button is then compared with kLayout or with the
 * saved place. The last test covers the preference key itself, which has to outlive a rename of
 * the button's object.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "engine/ui/rect_transform.h"
#include "game/control/battle_buttons.h"
#include "game/data/pref_keys.h"
#include "game/data/secure_prefs.h"
#include "tests/scene/control_screen/screen_scene.h"

namespace bs::screentest {
namespace {

// The layout places of the four battle buttons on the screen, 120 x 120 units each.
struct LayoutPlace {
  const char* button;
  Vec2 position;
};
constexpr LayoutPlace kLayout[] = {{"ButtonLongRange", {-580, -300}},
                                   {"LongRangBtn", {460, -300}},
                                   {"ShortRangeLeftBtn", {340, -300}},
                                   {"ShortRangeRightBtn", {580, -300}}};

// An empty optional leaves that preference unwritten. A case with moved set must give both x and
// y, because the test dereferences them for the expected place.
struct SavedCase {
  const char* what;
  std::optional<float> x, y, size;
  bool moved;
  float expected_size;
};

// GoogleTest finds this by its name and signature and uses it to print the parameter in failure
// messages.
void PrintTo(const SavedCase& c, std::ostream* os) {
  *os << c.what;
}

class SavedLayout : public testing::TestWithParam<SavedCase> {};

TEST_P(SavedLayout, BattleButtonsTakeTheSavedPlaceUnlessXIsTheNeverMovedMark) {
  const SavedCase& c = GetParam();
  ScreenScene scene(
      {.with_ship = false, .before_load = [&c](World& w) {
         for (const LayoutPlace& place : kLayout) {
           if (c.x)
             SecurePrefs::SetFloat(w, pref_keys::ButtonPositionKeyName(place.button, 'x'), *c.x);
           if (c.y)
             SecurePrefs::SetFloat(w, pref_keys::ButtonPositionKeyName(place.button, 'y'), *c.y);
         }
         if (c.size) SecurePrefs::SetFloat(w, pref_keys::kBTN_SIZE.name, *c.size);
       }});
  for (const LayoutPlace& place : kLayout) {
    SCOPED_TRACE(place.button);
    GameObject* button = scene.world.Find(place.button);
    ASSERT_NE(button, nullptr);
    auto* rect = button->GetComponent<RectTransform>();
    const Vec2 expected = c.moved ? Vec2{*c.x, *c.y} : place.position;
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, expected.x);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().y, expected.y);
    EXPECT_FLOAT_EQ(rect->size().x, c.expected_size);
    EXPECT_FLOAT_EQ(rect->size().y, c.expected_size);
    EXPECT_EQ(button->GetComponent<BattleButtons>()->Key, place.button);
  }
}

// The saved size is a factor on the 120-unit side: 1.5 gives 180 and 0.5 gives 60. With x at 9999
// the saved y of 40 is ignored as well, so the button stays at its layout place.
INSTANTIATE_TEST_SUITE_P(
    Cases, SavedLayout,
    testing::Values(SavedCase{"FreshInstallKeepsTheLayout", std::nullopt, std::nullopt,
                              std::nullopt, false, 120.0f},
                    SavedCase{"XOf9999KeepsTheLayoutEvenWithASavedY", 9999.0f, 40.0f, std::nullopt,
                              false, 120.0f},
                    SavedCase{"SavedPlaceIsTaken", -200.0f, 150.0f, std::nullopt, true, 120.0f},
                    SavedCase{"SavedSizeScalesTheLayoutSize", std::nullopt, std::nullopt, 1.5f,
                              false, 180.0f},
                    SavedCase{"PlaceAndSizeTogether", 100.0f, -50.0f, 0.5f, true, 60.0f}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(BattleButtons, TheShootButtonKeepsItsKeyWhenTheHudRenamesIt) {
  ScreenScene scene;
  ASSERT_TRUE(scene.driver.Click("ShortRangeLeftBtn"));
  GameObject* shoot = scene.screen().ShootBtn.get();
  EXPECT_EQ(shoot->name(), "ButtonShortRange");
  // Places are saved under the name the object has in the layout, so the key must not follow the
  // new name.
  EXPECT_EQ(shoot->GetComponent<BattleButtons>()->Key, "ButtonLongRange");
}

}  // namespace
}  // namespace bs::screentest
