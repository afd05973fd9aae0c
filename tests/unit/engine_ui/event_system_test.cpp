/*
 * Sends injected touches and mouse input through the UI event system and checks which widget gets
 * the press, click or drag. The fixture's Touch injects one report and steps one frame, and Tap is
 * a press and a release in two frames; tests that need several pointers in one frame inject
 * directly and step once. Positions are given from the screen centre, and UiTestWorld::Screen
 * turns them into pixels. Results are read from click counters, from the DragRecorder log or from
 * the event system itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "tests/unit/engine_ui/ui_test_world.h"

namespace bs {
namespace {

// Writes every pointer event it gets into a shared log.
class DragRecorder : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
 public:
  // The log belongs to the test and must outlive the recorder's last event.
  explicit DragRecorder(std::vector<std::string>* log) : log_(log) {}
  void OnPointerDown(PointerEventData&) override { log_->push_back("down"); }
  void OnPointerUp(PointerEventData&) override { log_->push_back("up"); }
  void OnBeginDrag(PointerEventData& d) override {
    // Logs whole screen pixels. The centre is at x = 640, so a finger 30 to the right of it is
    // written as begin@670.
    log_->push_back("begin@" + std::to_string(static_cast<int>(d.position.x)));
  }
  void OnDrag(PointerEventData& d) override {
    log_->push_back("drag@" + std::to_string(static_cast<int>(d.position.x)));
  }
  void OnEndDrag(PointerEventData& d) override {
    log_->push_back("end@" + std::to_string(static_cast<int>(d.position.x)));
  }

 private:
  std::vector<std::string>* log_;
};

class EventSystemTest : public ::testing::Test {
 protected:
  Button* MakeButton(const char* name, Vec2 position, int* clicks, GameObject* parent = nullptr) {
    Button* button = ui::CreateButton(ui.world, name, parent != nullptr ? parent : ui.root, name,
                                      position, {100, 60});
    // Captures the pointer, not the count, so the test's own variable goes up; it must still exist
    // whenever the button can be clicked.
    button->onClick().AddListener([clicks] { ++*clicks; });
    return button;
  }
  void Touch(int finger, TouchPhase phase, Vec2 from_center) {
    ui.input->InjectTouch(finger, phase, testing::UiTestWorld::Screen(from_center));
    // The event system sees the report only in this step, so two calls of Touch are two frames.
    ui.Step();
  }
  void Tap(Vec2 from_center, int finger = 0) {
    Touch(finger, TouchPhase::kBegan, from_center);
    Touch(finger, TouchPhase::kEnded, from_center);
  }

  // Shares its name with the namespace ui. A name before :: is looked up only among namespaces,
  // types and templates, so ui::CreateButton still finds the namespace.
  testing::UiTestWorld ui;
};

TEST_F(EventSystemTest, ClickNeedsDownAndUpOnTheSameWidget) {
  int a = 0;
  int b = 0;
  MakeButton("A", {-200, 0}, &a);
  MakeButton("B", {200, 0}, &b);

  Tap({-200, 0});
  EXPECT_EQ(a, 1);

  // Down on A, up on B: neither is clicked.
  Touch(0, TouchPhase::kBegan, {-200, 0});
  Touch(0, TouchPhase::kMoved, {200, 0});
  Touch(0, TouchPhase::kEnded, {200, 0});
  // Down on empty canvas, up on A: no click either.
  Touch(0, TouchPhase::kBegan, {0, 200});
  Touch(0, TouchPhase::kEnded, {-200, 0});
  // Down on A, wander off and come back: a click.
  Touch(0, TouchPhase::kBegan, {-200, 0});
  // The buttons are 100 wide, so A ends at x = -150 and B starts at 150: this point is on neither.
  // The release at (-210, 5) is inside A again, though not where the press was.
  Touch(0, TouchPhase::kMoved, {0, 0});
  Touch(0, TouchPhase::kMoved, {-210, 5});
  Touch(0, TouchPhase::kEnded, {-210, 5});
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 0);
}

TEST_F(EventSystemTest, CanceledTouchNeverClicks) {
  int clicks = 0;
  MakeButton("Shoot", {0, 0}, &clicks);
  Touch(0, TouchPhase::kBegan, {0, 0});
  // Same place as the press, where kEnded would have clicked, so the phase alone makes the
  // difference.
  Touch(0, TouchPhase::kCanceled, {0, 0});
  EXPECT_EQ(clicks, 0);
}

TEST_F(EventSystemTest, DragBeginsPastTheThresholdThenFollowsAndEnds) {
  std::vector<std::string> log;
  // Reaches 300 to each side of the centre, so the whole gesture stays on the pad.
  Image* pad = ui::CreateImage(ui.world, "Pad", ui.root, {0, 0}, {600, 400});
  pad->gameObject().AddComponent<DragRecorder>(&log);

  Touch(0, TouchPhase::kBegan, {0, 0});
  Touch(0, TouchPhase::kMoved, {5, 0});   // below the 10-pixel threshold
  Touch(0, TouchPhase::kMoved, {30, 0});  // begins and drags in one frame
  Touch(0, TouchPhase::kStationary, {30, 0});
  Touch(0, TouchPhase::kMoved, {60, 0});
  // Lifts 20 pixels beyond the last move, so this one frame delivers a last drag, then the up,
  // then the end of the drag, all at 720. The stationary frame and the 5-pixel move leave no
  // entry.
  Touch(0, TouchPhase::kEnded, {80, 0});
  std::vector<std::string> expected = {"down",     "begin@670", "drag@670", "drag@700",
                                       "drag@720", "up",        "end@720"};
  EXPECT_EQ(log, expected);
  EXPECT_FALSE(ui.events->IsDragging(0));
}

TEST_F(EventSystemTest, GoingToTheBackgroundMidDragEndsTheDragWithoutAClick) {
  std::vector<std::string> log;
  Image* pad = ui::CreateImage(ui.world, "Pad", ui.root, {0, 0}, {600, 400});
  pad->gameObject().AddComponent<DragRecorder>(&log);
  Touch(0, TouchPhase::kBegan, {0, 0});
  Touch(0, TouchPhase::kMoved, {40, 0});
  // No further touch report comes after this. The up and the end of the drag must still arrive, at
  // the last known position, 640 + 40 = 680.
  ui.input->InjectFocusLost();
  ui.Step();
  std::vector<std::string> expected = {"down", "begin@680", "drag@680", "up", "end@680"};
  EXPECT_EQ(log, expected);
  EXPECT_FALSE(ui.events->IsDragging(0));
}

TEST_F(EventSystemTest, DraggingAScrollViewCancelsThePressOfTheButtonInIt) {
  int clicks = 0;
  ScrollRect* view = ui::CreateScrollView(ui.world, "Log", ui.root, {0, 0}, {300, 200});
  // Content 600 high in a view of 200 leaves something to scroll.
  view->content()->SetSizeDelta({0, 600});
  Button* button = MakeButton("Line", {0, 0}, &clicks, &view->content()->gameObject());
  button->GetComponent<RectTransform>()->SetAnchors({0.5f, 1}, {0.5f, 1});
  button->GetComponent<RectTransform>()->SetAnchoredPosition({0, -100});
  // Touch takes positions from the screen centre, so the centre of the 1280 x 720 screen is
  // subtracted from the button's pixel position.
  Vec2 on_button = button->GetComponent<RectTransform>()->screenRect().center() - Vec2{640, 360};

  Touch(0, TouchPhase::kBegan, on_button);
  EXPECT_EQ(ui.events->PressedObject(0), &button->gameObject());
  // A move of 50 is well past the drag threshold. The scroll view takes over the drag and the
  // button loses its press in the same frame.
  Touch(0, TouchPhase::kMoved, on_button + Vec2{0, 50});
  EXPECT_TRUE(ui.events->IsDragging(0));
  EXPECT_EQ(ui.events->PressedObject(0), nullptr);
  EXPECT_FALSE(button->isPointerDown());
  // Goes back and lifts on the button, which would count as a click had the drag not cancelled the
  // press.
  Touch(0, TouchPhase::kMoved, on_button);
  Touch(0, TouchPhase::kEnded, on_button);
  EXPECT_EQ(clicks, 0);
}

TEST_F(EventSystemTest, TopMostWidgetTakesThePointerUnlessItIsInactiveOrLetsPointersThrough) {
  int below = 0;
  int above = 0;
  MakeButton("Below", {0, 0}, &below);
  Button* top = MakeButton("Above", {0, 0}, &above);

  // Both buttons have the same place and size; the one made later is the later sibling and lies on
  // top.
  Tap({0, 0});
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 0);

  top->gameObject().SetActive(false);
  Tap({0, 0});
  EXPECT_EQ(below, 1);

  top->gameObject().SetActive(true);
  auto* group = top->gameObject().AddComponent<CanvasGroup>();
  // The button stays active and visible, but the pointer now passes through to the one below.
  group->SetBlocksRaycasts(false);
  Tap({0, 0});
  EXPECT_EQ(below, 2);
  EXPECT_EQ(above, 1);

  // An unusable widget still covers what lies behind it, but does nothing.
  group->SetBlocksRaycasts(true);
  group->SetInteractable(false);
  Tap({0, 0});
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 2);
  EXPECT_EQ(top->currentState(), Selectable::State::kDisabled);

  // Moving the lower button last among its siblings draws it on top.
  group->SetInteractable(true);
  ui.world.Find("Below")->transform().SetAsLastSibling();
  Tap({0, 0});
  EXPECT_EQ(below, 3);
}

TEST_F(EventSystemTest, CanvasWithHigherSortingOrderIsOnTopAndLabelsLetPointersThrough) {
  int back = 0;
  int front = 0;
  Canvas* overlay = ui::CreateCanvas(ui.world, "Overlay", {1280, 720});
  // Puts the overlay behind the main canvas although it was created later. The order 5 set further
  // down brings it in front, so the sorting order decides and not the order of creation.
  overlay->SetSortingOrder(-1);
  MakeButton("Front", {0, 0}, &front);
  MakeButton("Back", {0, 0}, &back, &overlay->gameObject());
  // Covers both buttons and is the last sibling on the main canvas. If labels took pointers, Front
  // would get no click.
  ui::CreateText(ui.world, "Caption", ui.root, "LABEL ON TOP", {0, 0}, {400, 400});

  Tap({0, 0});
  EXPECT_EQ(front, 1);
  EXPECT_EQ(back, 0);
  overlay->SetSortingOrder(5);
  Tap({0, 0});
  EXPECT_EQ(back, 1);
}

TEST_F(EventSystemTest, GameAsksWhetherAFingerIsOverAWidget) {
  int clicks = 0;
  MakeButton("Gun", {-300, 0}, &clicks);
  // Injected without Touch, so that both fingers go down in the same frame.
  ui.input->InjectTouch(1, TouchPhase::kBegan, testing::UiTestWorld::Screen({-300, 0}));
  ui.input->InjectTouch(2, TouchPhase::kBegan, testing::UiTestWorld::Screen({300, 0}));
  ui.Step();
  EXPECT_TRUE(ui.events->IsPointerOverGameObject(1));
  EXPECT_FALSE(ui.events->IsPointerOverGameObject(2));
  // Finger 9 was never down; asking about it gives false.
  EXPECT_FALSE(ui.events->IsPointerOverGameObject(9));
  EXPECT_EQ(ui.events->ObjectUnderPointer(1)->name(), "Gun");
  // Asks about a position, with no finger there. The button is 60 high, so 20 above its centre is
  // still on it.
  EXPECT_TRUE(ui.events->IsPointerOverUI(testing::UiTestWorld::Screen({-300, 20})));

  ui.input->InjectMousePosition(testing::UiTestWorld::Screen({-300, 0}));
  // Both fingers are still down, yet the mouse is followed under its own pointer id.
  ui.Step();
  EXPECT_TRUE(ui.events->IsPointerOverGameObject(EventSystem::kMousePointerId));
}

TEST_F(EventSystemTest, TwoFingersPressTwoButtonsAtOnce) {
  int left = 0;
  int right = 0;
  MakeButton("Left", {-300, 0}, &left);
  MakeButton("Right", {300, 0}, &right);
  ui.input->InjectTouch(0, TouchPhase::kBegan, testing::UiTestWorld::Screen({-300, 0}));
  ui.input->InjectTouch(1, TouchPhase::kBegan, testing::UiTestWorld::Screen({300, 0}));
  ui.Step();
  // The finger that went down second lifts first. Each finger keeps its own press, so Left is not
  // clicked until finger 0 lifts.
  ui.input->InjectTouch(1, TouchPhase::kEnded, testing::UiTestWorld::Screen({300, 0}));
  ui.Step();
  EXPECT_EQ(right, 1);
  EXPECT_EQ(left, 0);
  ui.input->InjectTouch(0, TouchPhase::kEnded, testing::UiTestWorld::Screen({-300, 0}));
  ui.Step();
  EXPECT_EQ(left, 1);
}

TEST_F(EventSystemTest, MouseClicksAndHighlightsWhenNoFingerIsDown) {
  int clicks = 0;
  Button* button = MakeButton("Menu", {0, 0}, &clicks);
  ui.input->InjectMousePosition(testing::UiTestWorld::Screen({0, 0}));
  // Highlighting needs no button press, only a frame with the mouse over the widget.
  ui.Step();
  EXPECT_EQ(button->currentState(), Selectable::State::kHighlighted);
  ui.input->InjectMouseButton(0, true);
  ui.Step();
  EXPECT_EQ(button->currentState(), Selectable::State::kPressed);
  ui.input->InjectMouseButton(0, false);
  ui.Step();
  EXPECT_EQ(clicks, 1);
  ui.input->InjectMousePosition(testing::UiTestWorld::Screen({500, 300}));
  ui.Step();
  EXPECT_FALSE(button->isPointerInside());
}

TEST_F(EventSystemTest, ClickHandlerThatDestroysItsPanelDoesNotBreakTheFrame) {
  int clicks = 0;
  RectTransform* panel = ui::CreateElement(ui.world, "Dialog", ui.root, {0, 0}, {400, 300});
  Button* yes = MakeButton("Yes", {0, 0}, &clicks, &panel->gameObject());
  // Runs while the click on a button inside that panel is still being delivered. The second tap
  // then finds nothing to press, so the count stays at 1.
  yes->onClick().AddListener([&] { ui.world.Destroy(&panel->gameObject()); });
  Tap({0, 0});
  Tap({0, 0});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(ui.world.Find("Dialog"), nullptr);
}

}  // namespace
}  // namespace bs
