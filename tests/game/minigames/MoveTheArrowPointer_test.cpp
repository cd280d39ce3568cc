/*
 * Slides a needle between two x limits and checks its place at counted frames. The fixture hangs
 * the needle under a hidden meter, init starts the slide from wherever the needle stands, and
 * OnClickToStop freezes it and returns its distance from x = 0. Frames run at sixty a second, so
 * one leg of 1.3 s is 78 steps.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/minigames/MoveTheArrowPointer.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

class MoveTheArrowPointerTest : public testsupport::EngineTest {
  protected:
    MoveTheArrowPointerTest() {
        SceneObject& meter = engine().createObject("Meter");
        // Hidden at first, so that the check after init can tell that init showed it.
        meter.setActive(false);
        pointer = engine().createObject("Pointer").addComponent<MoveTheArrowPointer>();
        pointer->meterRoot = &meter;
        pointer->niddle = &engine().createObject("Needle", &meter);
        pointer->clampPos = {-100, 100};
    }
    float x() const { return pointer->niddle->transform().localPosition().x; }
    MoveTheArrowPointer* pointer = nullptr;
};

TEST_F(MoveTheArrowPointerTest, SlidesToTheFirstEndThenTheOtherSlowingIntoEach) {
    pointer->init();
    EXPECT_TRUE(pointer->meterRoot->activeSelf());
    step(39);  // 0.65 s: half way, at full speed
    EXPECT_NEAR(x(), -50, 1);
    float before = x();
    step(38);
    float nearEnd = x();
    step();  // 1.3 s
    EXPECT_FLOAT_EQ(x(), -100);
    // The 38 frames before cover about 50 units, some 1.3 a frame on average. The final frame must
    // move less than that, which a constant speed would fail.
    EXPECT_LT(std::fabs(x() - nearEnd), std::fabs(nearEnd - before) / 38);  // slow at the end
    step(78);                                                               // 2.6 s
    EXPECT_FLOAT_EQ(x(), 100);
    step(78);
    EXPECT_FLOAT_EQ(x(), -100);
}

TEST_F(MoveTheArrowPointerTest, StopsWhereItIsAndReadsTheDistanceFromTheCentre) {
    pointer->init();
    step(78);  // at -100
    // The reading has no sign: x = -100 gives 100.
    EXPECT_FLOAT_EQ(pointer->OnClickToStop(), 100);
    EXPECT_EQ(log().count("100"), 1);
    step(30);
    EXPECT_FLOAT_EQ(x(), -100);
    EXPECT_FLOAT_EQ(pointer->OnClickToStop(), 100);

    pointer->init();  // on from the stopped place: towards -100, where it is
    // The first 78 steps are a leg from -100 to -100, so the needle stands still. The next 39 are
    // half of the leg to 100 and end near x = 0.
    step(78 + 39);    // then half way back towards 100
    float reading = pointer->OnClickToStop();
    EXPECT_LT(reading, 2);
    EXPECT_FLOAT_EQ(reading, std::fabs(x()));
}

}  // namespace
