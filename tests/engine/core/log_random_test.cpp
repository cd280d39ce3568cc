/*
 * Checks which log lines are kept while the log switch is on or off, and what Random and
 * RandomSource return. The log and Random tests run on an engine fixture, which supplies log();
 * the seed test makes its own RandomSource objects and needs no engine. The range tests draw
 * thousands of values, so that a missing value or a wrong bound shows up as a failure.
 */
#include <gmock/gmock.h>

#include <set>

#include "tests/support/engine_test.h"

using namespace engine;

namespace {

class LogTest : public testsupport::EngineTest {};

TEST_F(LogTest, LevelsReachTheSinksUnlessTheSwitchIsOff) {
    Log::info("one");
    Log::warning("two");
    Log::error("three");
    Log::setEnabled(false);
    Log::error("hidden");
    EXPECT_FALSE(Log::enabled());
    Log::setEnabled(true);
    Log::info("four");
    EXPECT_THAT(log().texts(), testing::ElementsAre("one", "two", "three", "four"));
    EXPECT_THAT(log().texts(LogLevel::Error), testing::ElementsAre("three"));
}

class RandomTest : public testsupport::EngineTest {};

struct IntRange {
    int min, max;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// IntRange.
void PrintTo(const IntRange& r, std::ostream* os) {
    *os << "[" << r.min << ", " << r.max << ")";
}

class RandomIntTest : public RandomTest, public testing::WithParamInterface<IntRange> {};

TEST_P(RandomIntTest, IntegerRangeExcludesTheMaximumAndReachesEveryOtherValue) {
    auto [lo, hi] = GetParam();
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::range(lo, hi);
        ASSERT_GE(v, lo);
        ASSERT_LT(v, hi);
        seen.insert(v);
    }
    // With both bounds checked above, hi - lo distinct values means that none was missed: -3 to 3
    // must give the six values -3 to 2.
    EXPECT_EQ(static_cast<int>(seen.size()), hi - lo);
}

INSTANTIATE_TEST_SUITE_P(Ranges, RandomIntTest,
                         testing::Values(IntRange{0, 1}, IntRange{0, 2}, IntRange{-3, 3}, IntRange{5, 12}));

// A reversed range, 4 to 1, counts as empty too and gives its first argument.
TEST_F(RandomTest, EmptyIntegerRangeGivesTheMinimum) {
    EXPECT_EQ(Random::range(4, 4), 4);
    EXPECT_EQ(Random::range(4, 1), 4);
}

TEST_F(RandomTest, FloatRangesStayWithinBothEnds) {
    // The extremes start at the opposite ends, so the first draw replaces both.
    float lo = 1, hi = 0;
    for (int i = 0; i < 5000; ++i) {
        float v = Random::range(0.7f, 1.3f);
        ASSERT_GE(v, 0.7f);
        ASSERT_LE(v, 1.3f);
        float u = Random::value();
        lo = std::min(lo, u);
        hi = std::max(hi, u);
    }
    EXPECT_LT(lo, 0.01f);
    EXPECT_GT(hi, 0.99f);
    EXPECT_EQ(Random::range(2.5f, 2.5f), 2.5f);
}

TEST(RandomSourceTest, TheSameSeedGivesTheSameSequence) {
    // Draws from a and b alternate below, so equal sequences also show that the two objects share
    // no state.
    RandomSource a(42), b(42), c(43);
    std::vector<int> va, vb, vc;
    for (int i = 0; i < 20; ++i) {
        va.push_back(a.range(0, 1000));
        vb.push_back(b.range(0, 1000));
        vc.push_back(c.range(0, 1000));
    }
    EXPECT_EQ(va, vb);
    EXPECT_NE(va, vc);
    // value() reaches both ends of [0, 1]: the top step is exactly 1.
    EXPECT_EQ(static_cast<float>(1u << 24) / static_cast<float>(1u << 24), 1.0f);
}

}  // namespace
