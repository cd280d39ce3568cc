/*
 * Checks the easing curves as plain functions of progress, without an engine. A table compares
 * chosen points with values worked out from the formulas, such as OutQuad at 0.5 giving 1 - 0.5 *
 * 0.5 = 0.75, and a loop checks the ends.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "engine/tween/ease.h"

using namespace engine;

namespace {

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of EaseCase.
void PrintTo(const EaseCase& c, std::ostream* os) {
    *os << toString(c.ease) << "(" << c.t << ")";
}

class EaseValueTest : public testing::TestWithParam<EaseCase> {};

TEST_P(EaseValueTest, MatchesTheCurve) {
    const EaseCase& c = GetParam();
    EXPECT_NEAR(evaluate(c.ease, c.t), c.expected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Curves, EaseValueTest,
    testing::Values(EaseCase{Ease::Linear, 0.25f, 0.25f}, EaseCase{Ease::OutQuad, 0.5f, 0.75f},
                    EaseCase{Ease::InQuad, 0.5f, 0.25f}, EaseCase{Ease::InOutCubic, 0.25f, 0.0625f},
                    EaseCase{Ease::InOutCubic, 0.75f, 0.9375f}, EaseCase{Ease::InOutSine, 0.25f, 0.1464466f},
                    EaseCase{Ease::InOutSine, 0.5f, 0.5f}, EaseCase{Ease::OutBounce, 0.5f, 0.765625f},
                    EaseCase{Ease::OutBounce, 0.9f, 0.988125f}, EaseCase{Ease::InOutBack, 0.5f, 0.5f},
                    // the overshoot: in-out back dips below 0 early and passes 1 late
                    EaseCase{Ease::InOutBack, 0.1f, -0.0375f}, EaseCase{Ease::InOutBack, 0.9f, 1.0375f},
                    EaseCase{Ease::OutBack, 0.5f, 1.0876975f}));

TEST(EaseEnds, EveryCurveStartsAtZeroAndEndsAtOne) {
    // The loop relies on the enumerators up to InOutElastic being consecutive from 0. Punch is
    // checked separately because it returns to 0 at its end.
    for (int i = 0; i <= static_cast<int>(Ease::InOutElastic); ++i) {
        auto e = static_cast<Ease>(i);
        SCOPED_TRACE(toString(e));
        EXPECT_NEAR(evaluate(e, 0), 0, 1e-4f);
        EXPECT_NEAR(evaluate(e, 1), 1, 1e-4f);
    }
    EXPECT_NEAR(evaluate(Ease::Punch, 1), 0, 1e-4f);
}

}  // namespace
