/*
 * Checks the widgets' own rules: value ranges, when listeners are told, focus, scrolling,
 * inherited alpha and draw order. Each test builds its widgets through the ui factory in a fresh
 * world, then either calls setters directly or injects touches, keys and text. Injected input has
 * no effect until ui.Step() lets the world process it, whereas setters act at once. Many tests
 * count notifications as well as values, since a change that ends at the old value must stay
 * silent.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "engine/ui/ui_tree.h"
#include "tests/unit/engine_ui/ui_test_world.h"

namespace bs {
namespace {

struct SliderCase {
  const char* what;
  float min, max;
  bool whole;
  float start, set;
  float expected;
  // Zero when the value ends where it started, even if a different number was passed in.
  int notifications;
};

TEST(Slider, ValueStaysInsideItsRange) {
  const SliderCase cases[] = {
      {"speed up from 0.99 stops at 1", 0, 1, false, 0.99f, 0.99f + 0.02f, 1.0f, 1},
      {"speed up at 1 changes nothing", 0, 1, false, 1.0f, 1.02f, 1.0f, 0},
      {"speed down from 0.01 stops at 0", 0, 1, false, 0.01f, 0.01f - 0.02f, 0.0f, 1},
      {"inside the range is kept", 0.5f, 2, false, 1.0f, 1.25f, 1.25f, 1},
      {"whole numbers round half to even", 0, 10, true, 0.0f, 2.5f, 2.0f, 1},
      {"whole numbers round to nearest", 0, 10, true, 0.0f, 7.6f, 8.0f, 1},
      {"not a number is refused", 0, 1, false, 0.5f, NAN, 0.5f, 0},
  };
  for (const SliderCase& c : cases) {
    testing::UiTestWorld ui;
    Slider* slider =
        ui::CreateSlider(ui.world, "speedHolder", ui.root, {}, {300, 40}, c.min, c.max, c.start);
    // Done before the listener is added, so that only the SetValue call below is counted.
    slider->SetWholeNumbers(c.whole);
    int calls = 0;
    slider->onValueChanged().AddListener([&](float) { ++calls; });
    // The input is clamped before it is compared: 1.02 becomes 1, which notifies when the start
    // was 0.99 but not when it was already 1.
    slider->SetValue(c.set);
    EXPECT_FLOAT_EQ(slider->value(), c.expected) << c.what;
    EXPECT_EQ(calls, c.notifications) << c.what;
  }
}

TEST(Slider, NarrowingTheRangeClampsTheValueAndMovesFillAndHandle) {
  testing::UiTestWorld ui;
  Slider* slider = ui::CreateSlider(ui.world, "Size", ui.root, {}, {300, 40}, 0, 10, 8);
  // The value 8 no longer fits in 0 to 4, so it drops to 4, the full end of the track.
  slider->SetMaxValue(4);
  EXPECT_FLOAT_EQ(slider->value(), 4.0f);
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 1.0f);
  // A quarter of the range 0 to 4 is 1.
  slider->SetNormalizedValue(0.25f);
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);
  // Fill and handle are placed by their anchors, so the normalized value can be read straight from
  // them.
  EXPECT_FLOAT_EQ(slider->fillRect()->anchorMax().x, 0.25f);
  EXPECT_FLOAT_EQ(slider->handleRect()->anchorMin().x, 0.25f);
  slider->SetNormalizedValue(7.0f);
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 1.0f);
}

TEST(Slider, PressingAndDraggingAlongTheTrackSetsTheValue) {
  testing::UiTestWorld ui;
  Slider* slider = ui::CreateSlider(ui.world, "Aim", ui.root, {}, {400, 40}, 0, 2, 0);
  std::vector<float> seen;
  slider->onValueChanged().AddListener([&](float v) { seen.push_back(v); });
  // On a range of 0 to 2, the value 0.5 lies a quarter of the way along the track.
  Vec2 quarter = slider->ScreenPointForValue(0.5f);
  ui.input->InjectTouch(0, TouchPhase::kBegan, quarter);
  ui.Step();
  EXPECT_NEAR(slider->value(), 0.5f, 1e-4f);
  // The slider follows the finger from the first pixel and stops at the track's end.
  ui.input->InjectTouch(0, TouchPhase::kMoved, quarter + Vec2{4, 0});
  ui.Step();
  EXPECT_GT(slider->value(), 0.5f);
  ui.input->InjectTouch(0, TouchPhase::kMoved, quarter + Vec2{2000, 0});
  ui.Step();
  EXPECT_FLOAT_EQ(slider->value(), 2.0f);
  ui.input->InjectTouch(0, TouchPhase::kEnded, quarter + Vec2{2000, 0});
  ui.Step();
  // The press, the 4-pixel move and the move past the end each report once. The release at the
  // same point changes nothing and adds no entry.
  EXPECT_EQ(seen.size(), 3u);

  // The same press set 0.5 earlier, so an unchanged 2 shows that it was ignored.
  slider->SetInteractable(false);
  ui.input->InjectTouch(0, TouchPhase::kBegan, quarter);
  ui.Step();
  EXPECT_FLOAT_EQ(slider->value(), 2.0f);
}

TEST(Toggle, GroupKeepsOneOnAndTheOneOnCannotBeClickedOff) {
  testing::UiTestWorld ui;
  auto* group = ui.root->AddComponent<ToggleGroup>();
  Toggle* fast = ui::CreateToggle(ui.world, "Fast", ui.root, "FAST", {0, 100}, {200, 40}, true);
  Toggle* good = ui::CreateToggle(ui.world, "Good", ui.root, "GOOD", {0, -100}, {200, 40});
  fast->SetGroup(group);
  good->SetGroup(group);
  std::vector<bool> fast_changes;
  fast->onValueChanged().AddListener([&](bool on) { fast_changes.push_back(on); });

  // Turning one toggle on makes the group turn the other off, hide its check graphic and tell its
  // listeners once.
  good->SetIsOn(true);
  EXPECT_FALSE(fast->isOn());
  EXPECT_FALSE(fast->graphic()->enabled());
  EXPECT_TRUE(good->graphic()->enabled());
  EXPECT_EQ(fast_changes, std::vector<bool>{false});

  PointerEventData click;
  // The handler is called directly, bypassing the event system, so default event data is enough
  // and no step is needed.
  good->OnPointerClick(click);
  EXPECT_TRUE(good->isOn());
  // With this allowed, the same click that was just refused can turn off the last toggle.
  group->SetAllowSwitchOff(true);
  good->OnPointerClick(click);
  EXPECT_FALSE(group->AnyTogglesOn());
}

TEST(InputField, TypingRespectsTheLimitInCharactersAndBackspaceRemovesOne) {
  testing::UiTestWorld ui;
  InputField* field = ui::CreateInputField(ui.world, "ImeInput", ui.root, {}, {300, 50}, "NAME");
  field->SetCharacterLimit(5);
  std::vector<std::string> changes;
  std::vector<std::string> ends;
  field->onValueChanged().AddListener([&](std::string t) { changes.push_back(t); });
  field->onEndEdit().AddListener([&](std::string t) { ends.push_back(t); });
  EXPECT_TRUE(field->placeholder()->enabled());

  field->ActivateInputField();
  EXPECT_TRUE(field->isFocused());
  // The control character and the invalid byte are dropped and do not count towards the limit of
  // 5. That leaves Ž, a, b, c and d, and e, f and g are cut. The literal is split so that the hex
  // escapes do not take the next letters as digits.
  ui.input->InjectText(
      "Ž\x01"
      "ab\xff"
      "cdefg");
  ui.Step();
  EXPECT_EQ(field->text(), "Žabcd");
  EXPECT_EQ(field->textComponent()->text(), "Žabcd");
  EXPECT_FALSE(field->placeholder()->enabled());

  ui.input->InjectKey(KeyCode::kBackspace, true);
  ui.Step();
  EXPECT_EQ(field->text(), "Žabc");
  // Releases backspace before return is pressed, so the next frame does not carry a held
  // backspace.
  ui.input->InjectKey(KeyCode::kBackspace, false);
  ui.input->InjectKey(KeyCode::kReturn, true);
  ui.Step();
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ends, std::vector<std::string>{"Žabc"});
  // Text injected in one go is reported as one change, not one for each character.
  EXPECT_EQ(changes, (std::vector<std::string>{"Žabcd", "Žabc"}));

  // Not focused: typing goes nowhere.
  ui.input->InjectText("zz");
  ui.Step();
  EXPECT_EQ(field->text(), "Žabc");
}

TEST(InputField, PressingElsewhereEndsTheEditing) {
  testing::UiTestWorld ui;
  InputField* field = ui::CreateInputField(ui.world, "ChatInput", ui.root, {0, 200}, {300, 50});
  int ends = 0;
  field->onEndEdit().AddListener([&](std::string) { ++ends; });
  field->ActivateInputField();
  // The field is centred at {640, 560} on the screen, so this corner point is well outside it.
  ui.input->InjectTouch(0, TouchPhase::kBegan, {10, 10});
  ui.Step();
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(ui.events->currentSelectedGameObject(), nullptr);
}

TEST(InputField, TextSetByTheGameIsTrimmedAndReported) {
  testing::UiTestWorld ui;
  InputField* field = ui::CreateInputField(ui.world, "ChatInput", ui.root, {}, {300, 50});
  field->SetCharacterLimit(3);
  int changes = 0;
  field->onValueChanged().AddListener([&](std::string) { ++changes; });
  field->SetText("HELLO");
  EXPECT_EQ(field->text(), "HEL");
  // HELLO was already cut to HEL, so this sets the same text and sends no second notification.
  field->SetText("HEL");
  EXPECT_EQ(changes, 1);
  // A negative limit is refused and the old one stays in force.
  field->SetCharacterLimit(-1);
  EXPECT_EQ(field->characterLimit(), 3);
}

TEST(Dropdown, ValueStaysWithinTheOptionsAndTheCaptionFollows) {
  testing::UiTestWorld ui;
  Dropdown* quality = ui::CreateDropdown(ui.world, "qualitydropdown", ui.root,
                                         {"FAST", "MEDIUM", "GOOD"}, {}, {200, 40});
  std::vector<int> changes;
  quality->onValueChanged().AddListener([&](int v) { changes.push_back(v); });
  quality->SetValue(2);
  // 9 is clamped to the last index, 2, which is already selected, so nothing is reported. -1 is
  // clamped to 0 and is reported, giving the list 2, 0.
  quality->SetValue(9);
  quality->SetValue(-1);
  EXPECT_EQ(quality->value(), 0);
  EXPECT_EQ(quality->captionText()->text(), "FAST");
  EXPECT_EQ(changes, (std::vector<int>{2, 0}));
  // With no options left the value rests at 0 and the caption is emptied, so 0 does not prove that
  // an option exists.
  quality->ClearOptions();
  EXPECT_EQ(quality->value(), 0);
  EXPECT_EQ(quality->captionText()->text(), "");
}

TEST(ScrollRect, NormalizedPositionZeroShowsTheBottomOfTheLog) {
  testing::UiTestWorld ui;
  ScrollRect* scroll = ui::CreateScrollView(ui.world, "ChatScroll", ui.root, {}, {300, 200});
  RectTransform* content = scroll->content();
  // Content 1000 high in a view 200 high leaves 800 units to scroll.
  content->SetSizeDelta({0, 1000});
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);  // top-anchored: the top shows
  scroll->SetVerticalNormalizedPosition(0.0f);
  Rect view = scroll->viewport()->canvasRect();
  EXPECT_FLOAT_EQ(content->canvasRect().yMin(), view.yMin());
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.0f);
  // A quarter of the 800 scrollable units leaves 200 hidden below the view.
  scroll->SetVerticalNormalizedPosition(0.25f);
  EXPECT_NEAR(content->canvasRect().yMin(), view.yMin() - 200.0f, 1e-3f);

  // Dragging up brings the bottom into view, and never pulls the content's edge into it.
  Vec2 center = view.center();
  ui.input->InjectTouch(0, TouchPhase::kBegan, center);
  ui.Step();
  // Only 200 units remain below the view, so the offset of 500 already overshoots, and 5000 must
  // not move the content any further.
  for (float y : {30.0f, 500.0f, 5000.0f}) {
    ui.input->InjectTouch(0, TouchPhase::kMoved, center + Vec2{0, y});
    ui.Step();
  }
  EXPECT_FLOAT_EQ(content->canvasRect().yMin(), view.yMin());
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.0f);
}

TEST(ScrollRect, ContentThatFitsDoesNotMoveAndKeepsTheRequestedPosition) {
  testing::UiTestWorld ui;
  ScrollRect* scroll = ui::CreateScrollView(ui.world, "ChatScroll", ui.root, {}, {300, 200});
  scroll->content()->SetSizeDelta({0, 50});
  Rect before = scroll->content()->canvasRect();
  // With nothing to scroll the position cannot be worked out from the content, so the requested 0
  // has to be remembered.
  scroll->SetVerticalNormalizedPosition(0.0f);
  EXPECT_EQ(scroll->content()->canvasRect(), before);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.0f);
}

TEST(ScrollRect, LinesScrolledOutOfTheViewCannotBePressed) {
  testing::UiTestWorld ui;
  ScrollRect* scroll = ui::CreateScrollView(ui.world, "Log", ui.root, {}, {300, 200});
  scroll->content()->SetSizeDelta({0, 1000});
  Image* line =
      ui::CreateImage(ui.world, "Line", &scroll->content()->gameObject(), {0, -300}, {100, 40});
  // Anchored to the content's top, the line sits 300 units below it, outside the 200-high view.
  line->rectTransform()->SetAnchors({0.5f, 1}, {0.5f, 1});
  EXPECT_FALSE(ui.events->IsPointerOverUI(line->rectTransform()->screenRect().center()));
  // Moving a quarter of the 800 scrollable units down the log brings the line to 100 below the
  // view's top, its middle.
  scroll->SetVerticalNormalizedPosition(0.75f);
  Vec2 now = line->rectTransform()->screenRect().center();
  ASSERT_TRUE(scroll->viewport()->screenRect().Contains(now));
  EXPECT_EQ(UiTree::Raycast(ui.world, now)->gameObject, &line->gameObject());
}

TEST(CanvasGroup, AlphaMultipliesDownTheTreeUntilAGroupIgnoresItsParents) {
  testing::UiTestWorld ui;
  RectTransform* label = ui::CreateElement(ui.world, "UI_HealthBar", ui.root);
  label->gameObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  Image* bar = ui::CreateImage(ui.world, "HealthBar", &label->gameObject(), {}, {100, 10},
                               Color::red().WithAlpha(0.8f));
  // The image's alpha of 0.8 times the parent group's 0.5.
  EXPECT_FLOAT_EQ(bar->drawColor().a, 0.4f);
  auto* own = bar->gameObject().AddComponent<CanvasGroup>();
  own->SetAlpha(0.5f);
  // The image's own group multiplies in as well: 0.8 x 0.5 x 0.5.
  EXPECT_FLOAT_EQ(bar->drawColor().a, 0.2f);
  own->SetIgnoreParentGroups(true);
  // The parent's factor drops out, leaving 0.8 x 0.5.
  EXPECT_FLOAT_EQ(bar->drawColor().a, 0.4f);
  own->SetAlpha(7.0f);
  EXPECT_FLOAT_EQ(own->alpha(), 1.0f);
}

TEST(Image, FillAmountIsClampedAndBrokenValuesRefused) {
  testing::UiTestWorld ui;
  Image* indicator = ui::CreateImage(ui.world, "LongRangShootIndicator", ui.root, {}, {50, 50});
  indicator->SetType(Image::Type::kFilled);
  indicator->SetFillAmount(0.3f);
  EXPECT_FLOAT_EQ(indicator->fillAmount(), 0.3f);
  indicator->SetFillAmount(1.7f);
  EXPECT_FLOAT_EQ(indicator->fillAmount(), 1.0f);
  indicator->SetFillAmount(-2.0f);
  EXPECT_FLOAT_EQ(indicator->fillAmount(), 0.0f);
  // NaN is refused, so the amount stays at the 0 set just before.
  indicator->SetFillAmount(NAN);
  EXPECT_FLOAT_EQ(indicator->fillAmount(), 0.0f);
}

TEST(UiTree, DrawItemsComeInHierarchyOrderWithGroupAlphaAndClip) {
  testing::UiTestWorld ui;
  Image* back = ui::CreateImage(ui.world, "Back", ui.root, {}, {10, 10});
  ScrollRect* scroll = ui::CreateScrollView(ui.world, "View", ui.root, {}, {300, 200});
  Image* inside = ui::CreateImage(ui.world, "Inside", &scroll->content()->gameObject(), {}, {5, 5});
  Image* hidden = ui::CreateImage(ui.world, "Hidden", ui.root, {}, {5, 5});
  hidden->gameObject().SetActive(false);
  std::vector<UiDrawItem> items = UiTree::CollectDrawItems(ui.world);
  // The inactive image yields no item. Between Back and Inside comes one that belongs to the
  // scroll view.
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].graphic, back);
  EXPECT_FALSE(items[0].clip.has_value());
  EXPECT_EQ(items[2].graphic, inside);
  // Only what lies under the viewport carries a clip, given in screen pixels.
  ASSERT_TRUE(items[2].clip.has_value());
  EXPECT_EQ(*items[2].clip, scroll->viewport()->screenRect());
}

}  // namespace
}  // namespace bs

namespace bs {
namespace {

TEST(UiTree, WidgetBackgroundIsTintedByItsStateForTheRenderer) {
  testing::UiTestWorld ui;
  Button* button = ui::CreateButton(ui.world, "ShootBtn", ui.root, "FIRE", {}, {100, 100});
  // Collects the items afresh on each call, so it sees the current state. If the background is not
  // drawn at all it returns the clear colour, which cannot pass for white.
  auto color_of = [&] {
    for (const UiDrawItem& item : UiTree::CollectDrawItems(ui.world)) {
      if (item.graphic == button->targetGraphic()) return item.color;
    }
    return Color::clear();
  };
  EXPECT_EQ(color_of(), Color::white());
  button->SetInteractable(false);
  EXPECT_EQ(color_of(), button->colors().disabledColor);
}

TEST(UiTree, WorldSpaceLabelIsLaidOutInItsOwnUnitsAndTakesNoPointers) {
  testing::UiTestWorld ui;
  Canvas* label = ui::CreateCanvas(ui.world, "UiShip", {1280, 720});
  label->SetRenderMode(Canvas::RenderMode::kWorldSpace);
  label->GetComponent<RectTransform>()->SetSizeDelta({200, 50});
  Image* bar = ui::CreateImage(ui.world, "HealthBar", &label->gameObject(), {0, 10}, {100, 10});
  // Measured from the label's lower left corner: the centre of the 200 x 50 canvas is {100, 25},
  // the bar sits 10 higher at {100, 35}, and half its size is taken off to give {50, 30}.
  EXPECT_EQ(bar->rectTransform()->screenRect(), (Rect{50, 30, 100, 10}));
  EXPECT_FLOAT_EQ(label->scaleFactor(), 1.0f);
  // This is the bar's own centre, so the miss comes from the render mode and not from the
  // position.
  EXPECT_FALSE(UiTree::Raycast(ui.world, {100, 35}).has_value());
}

TEST(EventSystemText, FocusedFieldAsksForTheOnScreenKeyboard) {
  testing::UiTestWorld ui;
  InputField* field = ui::CreateInputField(ui.world, "ChatInput", ui.root, {}, {300, 50});
  EXPECT_FALSE(ui.events->wantsTextInput());
  // The event system reflects the focus immediately, without a step in between.
  field->ActivateInputField();
  EXPECT_TRUE(ui.events->wantsTextInput());
  field->DeactivateInputField();
  EXPECT_FALSE(ui.events->wantsTextInput());
}

}  // namespace
}  // namespace bs
