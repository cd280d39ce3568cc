/*
 * Checks the filter that turns a mouse press with a key held into two fingers mirrored through a
 * middle point. The mouse() helper passes one event through the filter, feeds whatever comes out
 * to the input system and steps once, so touches can be read straight after it. One MousePinch
 * serves the whole test because it has to remember, from press to release, whether a pinch is
 * going on.
 */
#include "engine/platform/desktop/mouse_pinch.h"

#include <gmock/gmock.h>

#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "tests/engine/input/math_print.h"
#include "tests/support/engine_test.h"

using namespace engine;
using Kind = PointerEvent::Kind;

namespace {

class MousePinchTest : public testsupport::EngineTest {
  protected:
    // Filters one mouse event and feeds the result to the input system.
    void mouse(Kind kind, Vec2 at, bool pinchKey, std::int64_t button = 0) {
        std::vector<PointerEvent> out;
        pinch.filter({kind, false, button, at}, pinchKey, middle, out);
        for (const PointerEvent& e : out) Input::feed(e);
        step();
    }
    float fingerDistance() const { return (Input::getTouch(0).position - Input::getTouch(1).position).length(); }
    MousePinch pinch;
    // The second finger is at twice this point minus the first: for x = 640 that is 1080 - 640 =
    // 440.
    Vec2 middle{540, 960};
};

TEST_F(MousePinchTest, WithTheKeyTheLeftButtonIsTwoMirroredFingersUntilItIsLetGo) {
    mouse(Kind::Down, {640, 960}, true);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::getTouch(1).position, (Vec2{440, 960}));
    EXPECT_FLOAT_EQ(fingerDistance(), 200);
    // Away from the middle spreads; the key may be let go meanwhile.
    mouse(Kind::Move, {690, 1010}, false);
    // Mirrored from (690, 1010): 1080 - 690 = 390 and 1920 - 1010 = 910. The second finger moves
    // by the opposite of the mouse's step.
    EXPECT_EQ(Input::getTouch(1).position, (Vec2{390, 910}));
    EXPECT_EQ(Input::getTouch(1).deltaPosition, (Vec2{-50, -50}));
    EXPECT_GT(fingerDistance(), 200);
    EXPECT_FALSE(Input::system().mousePresent());  // the mouse itself says nothing
    mouse(Kind::Up, {690, 1010}, false);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::getTouch(1).phase, TouchPhase::Ended);
    step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(pinch.active());
}

TEST_F(MousePinchTest, WithoutTheKeyOrWithOtherButtonsTheMouseIsTheMouse) {
    mouse(Kind::Down, {640, 960}, true, 1);  // the right button
    mouse(Kind::Down, {640, 960}, false);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::getMouseButton(0));
    EXPECT_TRUE(Input::getMouseButton(1));
    // Pressing the key in the middle of a press changes nothing.
    mouse(Kind::Move, {700, 960}, true);
    mouse(Kind::Up, {700, 960}, true);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::getMouseButtonUp(0));
}

TEST_F(MousePinchTest, TakenAwayTheFingersAreCanceledWhereTheyWere) {
    mouse(Kind::Down, {640, 960}, true);
    mouse(Kind::Move, {600, 900}, true);
    // The cancel brings no useful position, so the fingers must end where the last move left them:
    // (600, 900) and its mirror (480, 1020).
    mouse(Kind::Cancel, {}, true);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::getTouch(0).position, (Vec2{600, 900}));
    EXPECT_EQ(Input::getTouch(1).position, (Vec2{480, 1020}));
}

}  // namespace
