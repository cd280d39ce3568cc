/*
 * Pins the toolkit's shuffle to an exact sequence of random draws, and its random pick to the
 * items of the list. The shuffle tests seed the global source, run the real code and compare it
 * with a second implementation fed by a separate source of the same seed. Other tests use counts
 * over many runs, with margins wide enough for chance.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "game/toolkit/Constants.h"
#include "game/toolkit/CustomUtlity.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

class CustomUtlityTest : public testsupport::EngineTest {};

// The shuffle, step for step: while n > 1, k from [0, n), n - 1, swap k and n.
template <class T>
std::vector<T> shuffledByHand(std::vector<T> items, std::uint64_t seed) {
    // A source of its own, so computing the expected order does not advance the global one.
    RandomSource r(seed);
    int n = static_cast<int>(items.size());
    while (n > 1) {
        // Drawn before n is lowered, so k may equal the last index and leave that item where it
        // is. Six items take five draws, the first from 0 to 5 and the last from 0 to 1; lowering
        // n first would change every range.
        int k = r.range(0, n);
        --n;
        std::swap(items[static_cast<std::size_t>(k)], items[static_cast<std::size_t>(n)]);
    }
    return items;
}

TEST_F(CustomUtlityTest, ShuffleDrawsFromTheEngineSourceInTheDocumentedOrder) {
    std::vector<std::string> list{"a", "b", "c", "d", "e", "f"};
    Random::seed(99);
    CustomUtlity::Shuffle(list);
    EXPECT_EQ(list, shuffledByHand<std::string>({"a", "b", "c", "d", "e", "f"}, 99));

    std::array<int, 5> array{1, 2, 3, 4, 5};
    int plain[5] = {1, 2, 3, 4, 5};
    Random::seed(7);
    CustomUtlity::Shuffle(array);
    // Seeded again so that the plain array sees the same draws as the std::array; without this it
    // would continue the sequence and end in another order.
    Random::seed(7);
    CustomUtlity::Shuffle(plain);
    std::vector<int> expected = shuffledByHand<int>({1, 2, 3, 4, 5}, 7);
    EXPECT_TRUE(std::equal(array.begin(), array.end(), expected.begin()));
    EXPECT_TRUE(std::equal(std::begin(plain), std::end(plain), expected.begin()));
}

TEST_F(CustomUtlityTest, ShortListsStayAsTheyAreAndDrawNothing) {
    std::vector<int> empty, one{42};
    Random::seed(5);
    CustomUtlity::Shuffle(empty);
    CustomUtlity::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{42});
    // Nothing was drawn: the source is where the seed left it.
    RandomSource fresh(5);
    // Equal next values show that neither call advanced the source.
    EXPECT_EQ(Random::range(0, 1000000), fresh.range(0, 1000000));
}

TEST_F(CustomUtlityTest, ShuffleOfTwoGivesBothOrdersAboutEquallyOften) {
    int swapped = 0;
    for (int i = 0; i < 4000; ++i) {
        std::vector<int> two{0, 1};
        CustomUtlity::Shuffle(two);
        // The first item is 1 exactly when the pair was swapped, so the sum counts the swaps.
        swapped += two[0];
    }
    // A fair shuffle has a standard deviation of about 32 here, so 200 leaves over six of them on
    // either side.
    EXPECT_NEAR(swapped, 2000, 200);
}

TEST_F(CustomUtlityTest, RandomReachesEveryItemAndNothingElse) {
    const std::vector<std::string> list{"x", "y", "z"};
    std::map<std::string, int> seen;
    for (int i = 0; i < 600; ++i) ++seen[CustomUtlity::Random(list)];
    // Each item is expected about 200 times in 600 picks. ElementsAre also requires exactly these
    // three keys, so a pick from outside the list would fail.
    EXPECT_THAT(seen, testing::ElementsAre(testing::Pair("x", testing::Gt(150)), testing::Pair("y", testing::Gt(150)),
                                           testing::Pair("z", testing::Gt(150))));
    const int plain[1] = {9};
    EXPECT_EQ(Generic::CustomUtlity::Random(plain), 9);
}

TEST_F(CustomUtlityTest, RandomOfAnEmptyListLogsAndGivesADefault) {
    const std::vector<std::string> empty;
    EXPECT_EQ(CustomUtlity::Random(empty), "");
    EXPECT_EQ(log().countContaining("CustomUtlity.Random was given an empty list"), 1);
}

TEST(ConstantsTest, NamesMatchWhatTheContentUses) {
    EXPECT_EQ(Generic::Constants::Panel_LevelComplete, "LevelCompletePanel");
    EXPECT_EQ(Generic::Constants::Panel_notifyPanel, "NotifyPanel");
    // Checked while compiling, which also requires the constant to be usable in constant
    // expressions.
    static_assert(Generic::Constants::Panel_RateUs == "RateUs");
    EXPECT_EQ(Generic::Constants::PlayerPrebs_currentLevel, "PlayerPrebs_currentLevel");
}

}  // namespace
