/*
 * Queues simulated pointer gestures and checks what game code reads from the input functions while
 * they play, one queued step per engine frame. The fixture's playback helper steps through the
 * queue and records the first touch; the other tests step by hand to look at mouse buttons or a
 * second finger. Gestures can be chained, and the same ones can be played by a finger or by the
 * mouse device.
 */
#include <gmock/gmock.h>

#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "tests/engine/input/math_print.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

class InputSimulatorTest : public testsupport::EngineTest {
  protected:
    // Per frame: phase, position and delta of touch 0.
    struct Seen {
        TouchPhase phase;
        Vec2 position, delta;
        bool operator==(const Seen&) const = default;
        friend void PrintTo(const Seen& s, std::ostream* os) {
            *os << "phase " << static_cast<int>(s.phase) << " at ";
            PrintTo(s.position, os);
            *os << " moved ";
            PrintTo(s.delta, os);
        }
    };
    std::vector<Seen> playTouch0() {
        std::vector<Seen> out;
        // Taken once before stepping, so the loop bound stays fixed while the queue plays out.
        int frames = Input::simulate().framesQueued();
        for (int i = 0; i < frames; ++i) {
            step();
            // Frames without a touch are left out, which also keeps getTouch(0) from being called
            // with nothing to return.
            if (Input::touchCount() == 0) continue;
            Touch t = Input::getTouch(0);
            out.push_back({t.phase, t.position, t.deltaPosition});
        }
        return out;
    }
};

TEST_F(InputSimulatorTest, DragFeedsEvenStepsWithDeltas) {
    Input::simulate().drag({100, 100}, {200, 140}, 4);
    // Four moves plus one frame each for press and release. Every move covers (100 / 4, 40 / 4) =
    // (25, 10), and the release adds no movement.
    EXPECT_EQ(Input::simulate().framesQueued(), 6);
    using P = TouchPhase;
    EXPECT_THAT(playTouch0(),
                testing::ElementsAre(Seen{P::Began, {100, 100}, {0, 0}}, Seen{P::Moved, {125, 110}, {25, 10}},
                                     Seen{P::Moved, {150, 120}, {25, 10}}, Seen{P::Moved, {175, 130}, {25, 10}},
                                     Seen{P::Moved, {200, 140}, {25, 10}}, Seen{P::Ended, {200, 140}, {0, 0}}));
    // The ended touch stays readable for its own frame and is gone one frame later.
    step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputSimulatorTest, DragPathSpacesStepsByLengthAndTurnsCorners) {
    // 100 px right then 100 px up, in four steps of 50 px.
    Input::simulate().dragPath({{0, 0}, {100, 0}, {100, 100}}, 4);
    std::vector<Vec2> positions;
    for (const Seen& s : playTouch0()) positions.push_back(s.position);
    // The end point shows up twice, first as the last move and then as the release.
    EXPECT_THAT(positions, testing::ElementsAre(Vec2{0, 0}, Vec2{50, 0}, Vec2{100, 0}, Vec2{100, 50}, Vec2{100, 100},
                                                Vec2{100, 100}));
}

TEST_F(InputSimulatorTest, StepsPlayOneAfterAnother) {
    Input::simulate().tap({10, 10}).wait(2).tap({20, 20}, SimPointer::mouse());
    // Two frames for each tap and two for the wait.
    EXPECT_EQ(Input::simulate().framesQueued(), 6);
    std::vector<std::string> seen;
    for (int i = 0; i < 6; ++i) {
        step();
        std::string f;
        if (Input::touchCount() > 0) f += "touch ";
        if (Input::getMouseButtonDown(0)) f += "down ";
        if (Input::getMouseButtonUp(0)) f += "up ";
        if (Input::system().mousePresent()) f += "device";
        seen.push_back(f);
    }
    // The finger tap also presses mouse button 0, yet no mouse device is reported. The mouse tap
    // presses the same button without creating a touch.
    EXPECT_THAT(seen, testing::ElementsAre("touch down ", "touch up ", "", "", "down device", "up device"));
    EXPECT_TRUE(Input::simulate().idle());
}

TEST_F(InputSimulatorTest, PinchMovesBothFingersEveryFrame) {
    Input::simulate().pinch({500, 800}, 200, 300, 2);
    step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::getTouch(1).phase, TouchPhase::Began);
    // The distance grows from 200 to 300 in two steps of 50, and each finger covers half of that,
    // 25 px, in opposite directions.
    for (float expected : {250.0f, 300.0f}) {
        step();
        ASSERT_EQ(Input::touchCount(), 2);
        Touch a = Input::getTouch(0), b = Input::getTouch(1);
        EXPECT_EQ(a.phase, TouchPhase::Moved);
        EXPECT_EQ(b.phase, TouchPhase::Moved);
        EXPECT_EQ(a.deltaPosition, (Vec2{-25, 0}));
        EXPECT_EQ(b.deltaPosition, (Vec2{25, 0}));
        // What a pinch-zoom reads: the distance now and one frame ago.
        float now = (a.position - b.position).length();
        // Taking each delta off gives last frame's positions, so the first round compares 250 with
        // 200.
        float before = ((a.position - a.deltaPosition) - (b.position - b.deltaPosition)).length();
        EXPECT_FLOAT_EQ(now, expected);
        EXPECT_FLOAT_EQ(now - before, 50);
    }
    step();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::getTouch(1).phase, TouchPhase::Ended);
}

TEST_F(InputSimulatorTest, MouseDragHoldsButtonZero) {
    Input::simulate().drag({0, 0}, {30, 0}, 3, SimPointer::mouse());
    std::vector<float> xs;
    // Five frames: press, three moves, release. The button is no longer held in the last one,
    // which leaves four x values.
    for (int i = 0; i < 5; ++i) {
        step();
        if (Input::getMouseButton(0)) xs.push_back(Input::mousePosition().x);
    }
    EXPECT_THAT(xs, testing::ElementsAre(0, 10, 20, 30));
    // The loop stopped on the release frame, so the up edge can still be read here.
    EXPECT_TRUE(Input::getMouseButtonUp(0));
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputSimulatorTest, PressMoveReleaseByHand) {
    auto& sim = Input::simulate();
    // Each call names the same finger, and each takes one frame. The touch is found at index 0
    // although its id is 5, because the index counts current touches.
    sim.press({1, 1}, SimPointer::finger(5)).move({4, 5}, SimPointer::finger(5)).wait(1).release(SimPointer::finger(5));
    using P = TouchPhase;
    EXPECT_THAT(playTouch0(), testing::ElementsAre(Seen{P::Began, {1, 1}, {}}, Seen{P::Moved, {4, 5}, {3, 4}},
                                                   Seen{P::Stationary, {4, 5}, {}}, Seen{P::Ended, {4, 5}, {}}));
}

}  // namespace
