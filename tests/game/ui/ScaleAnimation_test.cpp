/*
 * Samples an object's scale over time to check the pulsing effect, first in full motion and then
 * with the reduced-motion preference on.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/storage/preferences.h"
#include "game/shared/ReadingComfort.h"
#include "game/ui/effects/ScaleAnimation.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

using ScaleAnimationTest = testsupport::EngineTest;

TEST_F(ScaleAnimationTest, APulseGrowsOverItsPeriodAndSnapsBack) {
    auto* pulse = engine().createObject("Star").addComponent<ScaleAnimation>();
    pulse->scaleMin = 1;
    pulse->scaleMax = 1.2f;
    pulse->speed = 2;
    std::vector<float> seen;
    for (int i = 0; i < 8; ++i) {
        // At speed 2 a period is half a second, or 30 frames. Samples 8 frames apart up to frame
        // 64 miss the jump at 30 and 60, where rounding could give either end. The fourth, at
        // frame 32, has phase 0.067 and scale 1.013.
        step(8);
        seen.push_back(pulse->transform().localScale().x);
    }
    // Time 8/60, 16/60, ...: the phase (2 t mod 1) times 0.2 above 1, back at each half second.
    for (std::size_t i = 0; i < seen.size(); ++i) {
        double t = static_cast<double>(8 * (i + 1)) / 60.0 * 2;
        EXPECT_NEAR(seen[i], 1 + 0.2 * (t - std::floor(t)), 1e-4) << i;
    }
    EXPECT_EQ(pulse->transform().localScale().z, pulse->transform().localScale().x);
}

TEST_F(ScaleAnimationTest, WithReducedMotionItHoldsStillHalfwayAndPulsesAgainWhenItIsOff) {
    Prefs::setInt(ReadingComfort::reducedMotionKey, 1);
    auto* pulse = engine().createObject("Star").addComponent<ScaleAnimation>();
    pulse->scaleMin = 0.94f;
    pulse->scaleMax = 1.06f;
    for (int i = 0; i < 6; ++i) {
        step(11);
        // Halfway between 0.94 and 1.06 is 1.0, and samples at different times must all give it.
        EXPECT_NEAR(pulse->transform().localScale().x, 1.0f, 1e-5) << i;
    }
    // The same component goes on, so the preference has to be read while it runs and not only when
    // it starts.
    Prefs::setInt(ReadingComfort::reducedMotionKey, 0);
    step(11);
    EXPECT_GT(std::fabs(pulse->transform().localScale().x - 1.0f), 1e-3);
}

}  // namespace
