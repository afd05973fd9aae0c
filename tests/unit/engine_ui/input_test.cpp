/*
 * Checks how the Input system turns raw reports into the state that game code reads in a frame.
 * The Inject calls only queue what happened; the state changes when the world steps, so each test
 * injects, steps and then reads. Reports that would hide one another, such as a press and a
 * release between two frames, are spread over several frames so that no phase is lost. Touches,
 * mouse buttons, keys and typed text are covered, as are lost focus and bad values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/world.h"
#include "engine/input/input.h"

namespace bs {
namespace {

class InputTest : public ::testing::Test {
 protected:
  // The world owns the Input; the fixture only keeps a reference to it.
  InputTest() : input(world.AddSystem<Input>()) {}
  void Step() { world.Step(1.0f / 60.0f); }

  // Must stay declared before input: members are initialised in the order of declaration, and the
  // constructor uses the world to make the Input.
  World world;
  Input& input;
};

TEST_F(InputTest, TouchGoesFromBeganThroughStationaryAndMovedToEndedThenDisappears) {
  input.InjectTouch(3, TouchPhase::kBegan, {100, 100});
  Step();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).fingerId, 3);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::kBegan);

  Step();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::kStationary);
  EXPECT_EQ(input.GetTouch(0).deltaPosition, Vec2::zero());

  input.InjectTouch(3, TouchPhase::kMoved, {110, 95});
  // Two moves in one frame become one. The position is the last one and the delta runs from the
  // previous frame: 130 - 100 = 30 and 90 - 100 = -10.
  input.InjectTouch(3, TouchPhase::kMoved, {130, 90});
  Step();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::kMoved);
  EXPECT_EQ(input.GetTouch(0).position, (Vec2{130, 90}));
  EXPECT_EQ(input.GetTouch(0).deltaPosition, (Vec2{30, -10}));

  Step();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::kStationary);

  input.InjectTouch(3, TouchPhase::kEnded, {130, 90});
  Step();
  // An ended touch stays in the list for one frame so that readers can see kEnded, and is gone in
  // the next.
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::kEnded);

  Step();
  EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputTest, QuickTapBetweenTwoFramesStillShowsBeganAndThenEnded) {
  input.InjectTouch(0, TouchPhase::kBegan, {10, 10});
  input.InjectTouch(0, TouchPhase::kMoved, {20, 10});
  input.InjectTouch(0, TouchPhase::kEnded, {20, 10});
  Step();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::kBegan);
  // The first frame shows the place of the press, not the latest one. The move is held back and
  // appears in the next frame as the delta (10, 0) of the ended touch.
  EXPECT_EQ(input.GetTouch(0).position, (Vec2{10, 10}));
  Step();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::kEnded);
  EXPECT_EQ(input.GetTouch(0).deltaPosition, (Vec2{10, 0}));
  Step();
  EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputTest, FingerThatLiftsAndTouchesAgainWithinAFrameStartsANewTouchNextFrame) {
  input.InjectTouch(1, TouchPhase::kBegan, {10, 10});
  Step();
  input.InjectTouch(1, TouchPhase::kEnded, {10, 10});
  // Same finger id, but a new touch. It has to wait, since the first one still owes its kEnded
  // frame.
  input.InjectTouch(1, TouchPhase::kBegan, {50, 50});
  Step();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::kEnded);
  Step();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::kBegan);
  EXPECT_EQ(input.GetTouch(0).position, (Vec2{50, 50}));
}

TEST_F(InputTest, TwoFingersKeepTheirOwnPhasesInTheOrderTheyWentDown) {
  input.InjectTouch(7, TouchPhase::kBegan, {100, 100});
  Step();
  input.InjectTouch(2, TouchPhase::kBegan, {500, 100});
  input.InjectTouch(7, TouchPhase::kMoved, {120, 100});
  Step();
  ASSERT_EQ(input.touchCount(), 2);
  // Touches are listed in the order in which they went down, not by id, so finger 7 comes before
  // finger 2.
  EXPECT_EQ(input.GetTouch(0).fingerId, 7);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::kMoved);
  EXPECT_EQ(input.GetTouch(1).fingerId, 2);
  EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::kBegan);

  input.InjectTouch(7, TouchPhase::kEnded, {120, 100});
  input.InjectTouch(2, TouchPhase::kMoved, {480, 120});
  Step();
  EXPECT_EQ(input.FindTouch(7)->phase, TouchPhase::kEnded);
  EXPECT_EQ(input.FindTouch(2)->phase, TouchPhase::kMoved);
  // Once finger 7 is dropped, finger 2 moves from index 1 to 0. An index is therefore good for one
  // frame only; follow a finger by its id.
  Step();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).fingerId, 2);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::kStationary);
}

TEST_F(InputTest, CanceledTouchIsListedOnceAndUnknownOrBrokenReportsAreIgnored) {
  // None of these three may start a touch: an end for a finger that is not down, a press at a
  // position that is not a number, and a stationary report for an unknown finger.
  input.InjectTouch(4, TouchPhase::kEnded, {1, 1});
  input.InjectTouch(5, TouchPhase::kBegan, {std::nanf(""), 1});
  input.InjectTouch(6, TouchPhase::kStationary, {1, 1});
  Step();
  EXPECT_EQ(input.touchCount(), 0);
  // An index outside the list, negative ones included, gives a touch with finger id -1.
  EXPECT_EQ(input.GetTouch(0).fingerId, -1);
  EXPECT_EQ(input.GetTouch(-1).fingerId, -1);

  input.InjectTouch(4, TouchPhase::kMoved, {5, 5});  // a move of an unknown finger begins it
  Step();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::kBegan);
  input.InjectTouch(4, TouchPhase::kCanceled, {5, 5});
  Step();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::kCanceled);
  Step();
  EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputTest, MouseButtonIsDownForOneFrameHeldUntilReleasedAndUpForOneFrame) {
  input.InjectMousePosition({300, 200});
  input.InjectMouseButton(0, true);
  // Released before any frame has seen the press. The first step still shows the button down and
  // held, and the release waits for the second.
  input.InjectMouseButton(0, false);
  Step();
  EXPECT_TRUE(input.mousePresent());
  EXPECT_EQ(input.mousePosition(), (Vec2{300, 200}));
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_TRUE(input.GetMouseButton(0));
  EXPECT_FALSE(input.GetMouseButtonUp(0));
  Step();
  EXPECT_FALSE(input.GetMouseButtonDown(0));
  EXPECT_FALSE(input.GetMouseButton(0));
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  Step();
  EXPECT_FALSE(input.GetMouseButtonUp(0));
  // A button that was never pressed reads as not held.
  EXPECT_FALSE(input.GetMouseButton(7));
}

TEST_F(InputTest, EscapeIsTheBackKeyWithDownHeldAndUp) {
  input.InjectKey(KeyCode::kEscape, true);
  Step();
  EXPECT_TRUE(input.GetKeyDown(KeyCode::kEscape));
  EXPECT_TRUE(input.GetKey(KeyCode::kEscape));
  EXPECT_TRUE(input.anyKeyDown());
  // With no new report the key stays held, but it counts as newly pressed in the first frame only.
  Step();
  EXPECT_FALSE(input.GetKeyDown(KeyCode::kEscape));
  EXPECT_TRUE(input.GetKey(KeyCode::kEscape));
  input.InjectKey(KeyCode::kEscape, false);
  Step();
  EXPECT_TRUE(input.GetKeyUp(KeyCode::kEscape));
  EXPECT_FALSE(input.GetKey(KeyCode::kEscape));
  EXPECT_FALSE(input.GetKeyDown(KeyCode::kReturn));
}

TEST_F(InputTest, TypedTextLastsOneFrame) {
  input.InjectText("ab");
  // Text that arrives within one frame is joined in the order of arrival.
  input.InjectText("c");
  Step();
  EXPECT_EQ(input.inputString(), "abc");
  Step();
  EXPECT_EQ(input.inputString(), "");
}

TEST_F(InputTest, LosingFocusCancelsFingersAndReleasesKeys) {
  input.InjectTouch(1, TouchPhase::kBegan, {10, 10});
  input.InjectKey(KeyCode::kA, true);
  Step();
  // No release follows for the finger or the key, so Input has to make them itself. The touch
  // becomes kCanceled rather than kEnded, which lets the UI tell it from a tap.
  input.InjectFocusLost();
  Step();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::kCanceled);
  EXPECT_TRUE(input.GetKeyUp(KeyCode::kA));
  EXPECT_FALSE(input.GetKey(KeyCode::kA));
}

TEST_F(InputTest, MouseCanMakeTheTouchesOfADesktopWindow) {
  input.SetMouseSimulatesTouch(true);
  input.InjectMousePosition({50, 60});
  input.InjectMouseButton(0, true);
  Step();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).fingerId, Input::kMouseTouchFingerId);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::kBegan);
  // Only the position is reported; because the button is still held, the simulated finger moves,
  // by 80 - 50 = 30.
  input.InjectMousePosition({80, 60});
  Step();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::kMoved);
  EXPECT_EQ(input.GetTouch(0).deltaPosition, (Vec2{30, 0}));
  input.InjectMouseButton(0, false);
  Step();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::kEnded);

  // A press and a move before the next frame: the move is not lost.
  input.InjectMouseButton(0, true);
  input.InjectMousePosition({90, 70});
  Step();
  // The first step shows the press, and the move held back behind it appears in this second one.
  Step();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::kMoved);
  EXPECT_EQ(input.GetTouch(0).position, (Vec2{90, 70}));
}

TEST_F(InputTest, ScreenSizeRefusesEmptySizes) {
  input.SetScreenSize(1920, 1080);
  // One side of zero is enough to refuse the whole size; the last good one stays.
  input.SetScreenSize(0, 500);
  input.SetScreenSize(-4, -4);
  EXPECT_EQ(input.screenWidth(), 1920);
  EXPECT_EQ(input.screenHeight(), 1080);
}

TEST_F(InputTest, TwoWorldsHaveIndependentInput) {
  World other;
  Input& other_input = other.AddSystem<Input>();
  input.InjectTouch(0, TouchPhase::kBegan, {1, 1});
  Step();
  // The other world is stepped too, as its count would be 0 in any case before a step.
  other.Step(1.0f / 60.0f);
  EXPECT_EQ(input.touchCount(), 1);
  EXPECT_EQ(other_input.touchCount(), 0);
}

}  // namespace
}  // namespace bs
