/*
 * Feeds raw pointer events into the input system and checks the state that game code reads after
 * each frame. Events wait until the next step; a press and release of the same pointer are spread
 * over separate frames so that neither is lost. The first finger also drives mouse position and
 * button 0 unless that is switched off, while a real mouse keeps its own state. The tests also
 * cover per-frame claims on a press, an observer of applied events, and reading a touch that does
 * not exist.
 */
#include <gmock/gmock.h>

#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "tests/engine/input/math_print.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

// The flag set to true marks a touch, and the id is then the finger.
PointerEvent touchEvent(PointerEvent::Kind kind, std::int64_t id, Vec2 at) {
    return {kind, true, id, at};
}
// The same field carries the button index for a mouse event, so finger 0 and button 0 differ by
// the flag alone.
PointerEvent mouseEvent(PointerEvent::Kind kind, std::int64_t button, Vec2 at) {
    return {kind, false, button, at};
}

class InputSystemTest : public testsupport::EngineTest {
  protected:
    InputSystem& input() { return Input::system(); }
};

TEST_F(InputSystemTest, DownAndUpBetweenTwoFramesStillGiveABeganFrame) {
    Input::feed(touchEvent(PointerEvent::Kind::Down, 7, {10, 20}));
    Input::feed(touchEvent(PointerEvent::Kind::Up, 7, {12, 20}));
    step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
    // Still the press position: the release at x = 12 is held back to the next frame, where it
    // gives the delta of 2.
    EXPECT_EQ(Input::getTouch(0).position, (Vec2{10, 20}));
    EXPECT_TRUE(Input::getMouseButtonDown(0));
    step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::getTouch(0).deltaPosition, (Vec2{2, 0}));
    EXPECT_TRUE(Input::getMouseButtonUp(0));
    // In the release frame the up edge is set and the button already counts as not held.
    EXPECT_FALSE(Input::getMouseButton(0));
    step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputSystemTest, HeldFingerIsStationaryUntilItMoves) {
    Input::feed(touchEvent(PointerEvent::Kind::Down, 1, {100, 100}));
    step();
    step();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::getTouch(0).deltaPosition, (Vec2{}));
    // Two moves in one frame add up.
    Input::feed(touchEvent(PointerEvent::Kind::Move, 1, {104, 100}));
    Input::feed(touchEvent(PointerEvent::Kind::Move, 1, {110, 97}));
    step();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Moved);
    // Measured from last frame's (100, 100) and not from the first of the two moves, which would
    // give (6, -3).
    EXPECT_EQ(Input::getTouch(0).deltaPosition, (Vec2{10, -3}));
    EXPECT_EQ(Input::getTouch(0).startPosition, (Vec2{100, 100}));
    EXPECT_TRUE(Input::getMouseButton(0));
    EXPECT_FALSE(Input::getMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), (Vec3{110, 97, 0}));
}

TEST_F(InputSystemTest, MovesAfterALiftAreIgnoredAndUnknownFingersToo) {
    Input::feed(touchEvent(PointerEvent::Kind::Down, 1, {100, 100}));
    step();
    Input::feed(touchEvent(PointerEvent::Kind::Up, 1, {110, 100}));
    // Arrives in the same frame as the lift. If it were applied, the ended touch would jump to
    // (500, 500).
    Input::feed(touchEvent(PointerEvent::Kind::Move, 1, {500, 500}));
    Input::feed(touchEvent(PointerEvent::Kind::Move, 9, {500, 500}));
    Input::feed(touchEvent(PointerEvent::Kind::Up, 9, {500, 500}));
    step();
    // The lifted finger is still listed in its Ended frame, and finger 9, which was never pressed,
    // adds no touch.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).position, (Vec2{110, 100}));
    EXPECT_EQ(Input::mousePosition(), (Vec3{110, 100, 0}));
}

TEST_F(InputSystemTest, OnlyTheFirstFingerDrivesTheMouse) {
    Input::feed(touchEvent(PointerEvent::Kind::Down, 1, {100, 100}));
    step();
    Input::feed(touchEvent(PointerEvent::Kind::Down, 2, {300, 300}));
    Input::feed(touchEvent(PointerEvent::Kind::Move, 2, {320, 300}));
    step();
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::getTouch(1).fingerId, 2);
    EXPECT_EQ(Input::mousePosition(), (Vec3{100, 100, 0}));
    // The button is already held by the first finger, so a second finger must not produce another
    // down edge.
    EXPECT_FALSE(Input::getMouseButtonDown(0));
    // Lifting the second finger does not release the mouse button.
    Input::feed(touchEvent(PointerEvent::Kind::Up, 2, {320, 300}));
    step();
    EXPECT_TRUE(Input::getMouseButton(0));
    EXPECT_FALSE(Input::getMouseButtonUp(0));
    // The press that comes from a finger is kept apart from the state of the real device.
    EXPECT_FALSE(input().hardwareMouse().held[0]);
}

TEST_F(InputSystemTest, CanceledFingerReleasesTheMouseAndLeavesNextFrame) {
    Input::feed(touchEvent(PointerEvent::Kind::Down, 3, {5, 5}));
    step();
    Input::feed(touchEvent(PointerEvent::Kind::Cancel, 3, {5, 5}));
    step();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Canceled);
    // A cancel ends the press as a lift does. Without the up edge, code waiting for a release
    // would go on seeing a held button.
    EXPECT_TRUE(Input::getMouseButtonUp(0));
    step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputSystemTest, WithoutMouseSimulationFingersLeaveTheMouseAlone) {
    // Set before the press is fed, so the finger does not take over the mouse in the first place.
    input().simulateMouseWithTouches = false;
    Input::feed(touchEvent(PointerEvent::Kind::Down, 1, {100, 100}));
    step();
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_FALSE(Input::getMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), (Vec3{}));
}

TEST_F(InputSystemTest, MouseButtonsAreTrackedSeparately) {
    // A move carries button 0 as its id but must not press it.
    Input::feed(mouseEvent(PointerEvent::Kind::Move, 0, {50, 60}));
    step();
    // A single event from the device, even a plain move, is enough for the mouse to count as
    // present.
    EXPECT_TRUE(input().mousePresent());
    EXPECT_EQ(Input::mousePosition(), (Vec3{50, 60, 0}));
    EXPECT_FALSE(Input::getMouseButton(0));

    Input::feed(mouseEvent(PointerEvent::Kind::Down, 1, {50, 60}));
    step();
    EXPECT_TRUE(Input::getMouseButtonDown(1));
    EXPECT_FALSE(Input::getMouseButtonDown(0));
    EXPECT_EQ(Input::touchCount(), 0);
    step();
    EXPECT_TRUE(Input::getMouseButton(1));
    // The down edge lasts one frame, while the held state stays until the release.
    EXPECT_FALSE(Input::getMouseButtonDown(1));
    Input::feed(mouseEvent(PointerEvent::Kind::Up, 1, {70, 60}));
    step();
    EXPECT_TRUE(Input::getMouseButtonUp(1));
    EXPECT_FALSE(Input::getMouseButton(1));
    // The release itself moved the pointer from x = 50 to 70; no move event was sent.
    EXPECT_EQ(Input::mousePosition(), (Vec3{70, 60, 0}));
    // Out-of-range buttons read as never pressed.
    EXPECT_FALSE(Input::getMouseButton(5));
    EXPECT_FALSE(Input::getMouseButtonDown(-1));
}

TEST_F(InputSystemTest, ClickBetweenFramesIsHeldBackNotLost) {
    Input::feed(mouseEvent(PointerEvent::Kind::Down, 0, {1, 1}));
    Input::feed(mouseEvent(PointerEvent::Kind::Up, 0, {1, 1}));
    // A second press in the same batch, so the three events need three frames: down, up, down.
    Input::feed(mouseEvent(PointerEvent::Kind::Down, 0, {2, 2}));
    step();
    EXPECT_TRUE(Input::getMouseButtonDown(0));
    EXPECT_FALSE(Input::getMouseButtonUp(0));
    step();
    EXPECT_TRUE(Input::getMouseButtonUp(0));
    EXPECT_FALSE(Input::getMouseButtonDown(0));
    step();
    EXPECT_TRUE(Input::getMouseButtonDown(0));
    // The position arrives together with the second press, two frames after it was fed.
    EXPECT_EQ(Input::mousePosition(), (Vec3{2, 2, 0}));
}

TEST_F(InputSystemTest, UiClaimsLastOneFrameAndFollowTheMouseSource) {
    Input::feed(touchEvent(PointerEvent::Kind::Down, 4, {10, 10}));
    step();
    EXPECT_FALSE(input().mousePressClaimed());
    input().claimPress(true, 4);
    // Finger 4 is driving the mouse at this point, so claiming the finger claims the mouse press
    // too.
    EXPECT_TRUE(input().mousePressClaimed());
    // The device's own button 0 is a separate pointer and stays unclaimed.
    EXPECT_FALSE(input().pressClaimed(false, 0));
    step();
    // Nobody released or cleared anything: the claim ran out with the frame.
    EXPECT_FALSE(input().pressClaimed(true, 4));

    // Finger 4 is still down, but the press from the device becomes the source of the mouse from
    // here on.
    Input::feed(mouseEvent(PointerEvent::Kind::Down, 0, {10, 10}));
    step();
    input().claimPress(true, 4);  // the finger, not the mouse device
    EXPECT_FALSE(input().mousePressClaimed());
    input().claimPress(false, 0);
    EXPECT_TRUE(input().mousePressClaimed());
}

TEST_F(InputSystemTest, ObserverSeesEveryAppliedEventWithItsFrame) {
    std::vector<std::pair<std::uint64_t, PointerEvent::Kind>> seen;
    input().setEventObserver([&](std::uint64_t f, const PointerEvent& e) { seen.emplace_back(f, e.kind); });
    Input::feed(touchEvent(PointerEvent::Kind::Down, 1, {0, 0}));
    Input::feed(touchEvent(PointerEvent::Kind::Up, 1, {0, 0}));
    step(2);
    using K = PointerEvent::Kind;
    // Both events were fed before the first step. The release is reported with frame 2, when it
    // takes effect, and not with the frame in which it arrived.
    EXPECT_THAT(
        seen, testing::ElementsAre(std::make_pair(std::uint64_t{1}, K::Down), std::make_pair(std::uint64_t{2}, K::Up)));
}

TEST_F(InputSystemTest, GetTouchOutOfRangeIsAProgrammingError) {
    step();
    // No touch exists, so index 0 is already out of range. The test support turns the engine's
    // assertion into an exception that can be caught here.
    EXPECT_THROW(Input::getTouch(0), testsupport::AssertionFailed);
}

}  // namespace
