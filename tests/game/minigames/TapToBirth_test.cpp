/*
 * Swings a needle between two tilts and checks the path it takes and the angle it reports when
 * stopped. The sweep test follows the needle frame by frame through signed angles. The reading
 * tests place it at a chosen angle between init and OnClickToStop and compare the reported
 * degrees.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/minigames/TapToBirth.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

class TapToBirthTest : public testsupport::EngineTest {
  protected:
    TapToBirthTest() {
        SceneObject& meter = engine().createObject("Meter");
        meter.setActive(false);
        pointer = engine().createObject("Pointer").addComponent<TapToBirth>();
        pointer->meterRoot = &meter;
        pointer->niddle = &engine().createObject("Needle", &meter);
        pointer->rightSideMaxAngle = {0, 0, 60};
        pointer->leftSideMaxAngle = {0, 0, -60};
    }
    // Degrees from upright, negative to one side.
    float signedAngle() const {
        // The engine gives angles from 0 to 360, so a tilt to the negative side arrives as a large
        // number: 300 becomes -60, while 60 stays 60.
        float z = pointer->niddle->transform().eulerAngles().z;
        return z > 180 ? z - 360 : z;
    }
    TapToBirth* pointer = nullptr;
};

TEST_F(TapToBirthTest, SwingsThroughUprightEachWayAndNeverThroughTheBottom) {
    pointer->init();
    EXPECT_TRUE(pointer->meterRoot->activeSelf());
    float lowest = 0, highest = 0;
    bool passedUpright = false;
    for (int frame = 1; frame <= 4 * 60 * 3; ++frame) {  // three sweeps of 4 s
        step();
        float a = signedAngle();
        lowest = std::min(lowest, a);
        highest = std::max(highest, a);
        // The needle starts upright, so the first 240 frames would meet this condition without a
        // full swing. Only the later sweeps, from 60 to -60 and back, count.
        if (frame > 4 * 60 && std::fabs(a) < 2) passedUpright = true;
        if (frame == 4 * 60) {
            EXPECT_NEAR(a, 60, 0.01);
        }
        if (frame == 8 * 60) {
            EXPECT_NEAR(a, -60, 0.01);
        }
    }
    // A swing the long way round would pass 180 degrees and push one of these extremes far beyond
    // 60.
    EXPECT_NEAR(highest, 60, 0.01);
    EXPECT_NEAR(lowest, -60, 0.01);
    EXPECT_TRUE(passedUpright);
}

struct Stop {
    float z;        // the needle's angle when stopped
    float reading;  // what the pointer reports
};

class TapToBirthReadingTest : public TapToBirthTest, public testing::WithParamInterface<Stop> {};

TEST_P(TapToBirthReadingTest, ReadsDegreesFromUprightWithSmallTiltsBelow360Folded) {
    pointer->init();
    step(10);
    // No frame runs between this line and the stop, so the swing cannot move the needle off the
    // chosen angle.
    pointer->niddle->transform().setLocalEulerAngles({0, 0, GetParam().z});
    EXPECT_NEAR(pointer->OnClickToStop(), GetParam().reading, 0.01);
    step(10);  // stopped: it stays and reads the same again
    EXPECT_NEAR(pointer->OnClickToStop(), GetParam().reading, 0.01);
}

// Angles above 300 are folded to 360 minus the angle, so 345 reads 15 and 301 reads 59. 300 itself
// is the last that is returned as it stands, as are 250 and 20.
INSTANTIATE_TEST_SUITE_P(Angles, TapToBirthReadingTest,
                         testing::Values(Stop{345, 15}, Stop{20, 20}, Stop{350, 10}, Stop{250, 250}, Stop{300, 300},
                                         Stop{301, 59}));

}  // namespace
