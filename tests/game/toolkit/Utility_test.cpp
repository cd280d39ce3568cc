/*
 * Exercises the static Utility helpers: splitting a total into parts, formatting times, random
 * draws, shuffling, the log switch, points on a mesh and JSON. Random results are checked in two
 * ways: by properties that must hold over many draws or seeds, or against a second RandomSource
 * given the same seed. In the second way the draws must be repeated in the same order and with the
 * same ranges. Tests that expect a report, or expect none, read it from the fixture's captured
 * log.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <numeric>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/mesh/grid_mesh.h"
#include "game/toolkit/CollectionData.h"
#include "game/toolkit/SerializableDecimal.h"
#include "game/toolkit/ToolkitErrors.h"
#include "game/toolkit/Utility.h"
#include "tests/support/engine_test.h"

using namespace engine;
using Generic::Utility;

namespace {

class UtilityTest : public testsupport::EngineTest {};

// --- MagicNumberGenerate and partitions ------------------------------------------

struct PartitionCase {
    int total, count;
};

// GoogleTest uses this operator to print the parameter of a failing case in readable form.
std::ostream& operator<<(std::ostream& os, const PartitionCase& c) {
    return os << "(" << c.total << ", " << c.count << ")";
}

class MagicNumbers : public testsupport::EngineTest, public testing::WithParamInterface<PartitionCase> {};

TEST_P(MagicNumbers, AddUpToTheTotalWithEveryDrawAtLeastTwo) {
    auto [total, count] = GetParam();
    // The least total is count - 1 parts of 2 plus a last part of 5, which is 2 * count + 3; for 4
    // parts that is 11. For larger counts the third condition is the stricter one: 12 parts need
    // 33, not 27.
    bool withinBounds = count >= 2 && total >= 2 * count + 3 && total >= 3 * (count - 1);
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        Random::seed(seed);
        std::vector<int> parts = Utility::MagicNumberGenerate(total, count);
        ASSERT_EQ(parts.size(), static_cast<std::size_t>(count));
        // Size and sum must hold even outside those bounds, as for -8 in 3 parts, where the lower
        // limits on the parts do not apply.
        EXPECT_EQ(std::accumulate(parts.begin(), parts.end(), 0), total);
        if (withinBounds) {
            // The last part is left out here because it takes what remains and has its own limit.
            // Writing i + 1 < size also avoids the unsigned wraparound that size - 1 would give on
            // an empty list.
            for (std::size_t i = 0; i + 1 < parts.size(); ++i) ASSERT_GE(parts[i], 2) << "seed " << seed;
            ASSERT_GE(parts.back(), 5) << "seed " << seed;
        }
    }
}

// 11 in 4 and 33 in 12 lie exactly on the limits; 7 in 1, 5 in 3 and -8 in 3 fall outside them.
INSTANTIATE_TEST_SUITE_P(Totals, MagicNumbers,
                         testing::Values(PartitionCase{20, 4}, PartitionCase{11, 4}, PartitionCase{9, 2},
                                         PartitionCase{100, 10}, PartitionCase{1000, 3}, PartitionCase{33, 12},
                                         PartitionCase{7, 1}, PartitionCase{5, 3}, PartitionCase{-8, 3}));

TEST_F(UtilityTest, MagicNumbersAtTheEdges) {
    EXPECT_THAT(Utility::MagicNumberGenerate(11, 4), testing::ElementsAre(2, 2, 2, 5)) << "every draw has [2, 3)";
    EXPECT_THAT(Utility::MagicNumberGenerate(7, 1), testing::ElementsAre(7));
    EXPECT_THAT(Utility::MagicNumberGenerate(0, 3), testing::ElementsAre(0, 0, 0));
    // No parts means an empty list even though the total is 5, so the sum rule starts at one part.
    // A negative count is an error.
    EXPECT_TRUE(Utility::MagicNumberGenerate(5, 0).empty());
    EXPECT_THROW(Utility::MagicNumberGenerate(5, -1), Generic::InvalidArgumentError);
}

TEST_F(UtilityTest, TheFirstOfTwentyInFourIsDrawnFromTwoToFive) {
    std::set<int> firsts;
    // With 400 draws over four values, missing one of them by chance is practically impossible.
    for (int i = 0; i < 400; ++i) firsts.insert(Utility::MagicNumberGenerate(20, 4).front());
    EXPECT_THAT(firsts, testing::ElementsAre(2, 3, 4, 5));
}

TEST_F(UtilityTest, PartitionRangesFollowTheNumbersWithoutGaps) {
    for (std::uint64_t seed = 1; seed <= 50; ++seed) {
        Random::seed(seed);
        std::vector<int> parts = Utility::MagicNumberGenerate(40, 5);
        // Seeding again makes the range function repeat the draws behind parts, so the two results
        // can be compared entry by entry.
        Random::seed(seed);
        auto ranges = Utility::GetPartitionIndexRange(40, 5);
        ASSERT_EQ(ranges.size(), parts.size());
        std::int32_t previous = 0;
        for (std::size_t i = 0; i < ranges.size(); ++i) {
            // Ranges are half open: the end of one is the start of the next. Parts 2, 2, 2, 5
            // would give 0-2, 2-4, 4-6 and 6-11.
            EXPECT_EQ(ranges[i].first, previous);
            EXPECT_EQ(ranges[i].second - ranges[i].first, parts[i]);
            previous = ranges[i].second;
        }
        EXPECT_EQ(previous, 40);
    }
    EXPECT_TRUE(Utility::GetPartitionIndexRange(0, 0).empty());
}

// --- FormatTime -----------------------------------------------------------------

struct TimeCase {
    float time;
    int returnType;
    const char* expected;
};

std::ostream& operator<<(std::ostream& os, const TimeCase& c) {
    return os << c.time << " type " << c.returnType;
}

class FormatTime : public testing::TestWithParam<TimeCase> {};

TEST_P(FormatTime, WritesTwoDigitParts) {
    EXPECT_EQ(Utility::FormatTime(GetParam().time, GetParam().returnType), GetParam().expected);
}

// Fractions are cut off, not rounded, so 59.99 stays 00:59. Minutes never roll over into hours,
// and types 1 and 7 both give the seconds alone. For -75.9 the minutes and seconds each keep their
// sign. NaN reads as zero, and 1e20 is held at the largest 32-bit int: 35791394 * 60 + 7 =
// 2147483647.
INSTANTIATE_TEST_SUITE_P(Times, FormatTime,
                         testing::Values(TimeCase{75.9f, 0, "01:15"}, TimeCase{75.9f, 1, "15"},
                                         TimeCase{3600, 0, "60:00"}, TimeCase{0, 0, "00:00"},
                                         TimeCase{59.99f, 0, "00:59"}, TimeCase{6000, 0, "100:00"},
                                         TimeCase{5, 7, "05"}, TimeCase{-75.9f, 0, "-01:-15"}, TimeCase{-5, 1, "-05"},
                                         TimeCase{std::numeric_limits<float>::quiet_NaN(), 0, "00:00"},
                                         TimeCase{1e20f, 0, "35791394:07"}));

// --- random draws ----------------------------------------------------------------

TEST_F(UtilityTest, GetRandomDrawsFromTheEngineSource) {
    Random::seed(31);
    int i = Utility::GetRandom(0, 100);
    float f = Utility::GetRandom(2.0f, 3.0f);
    RandomSource same(31);
    // The comparison draws follow the same order, integer first and then float, because each draw
    // moves the source on.
    EXPECT_EQ(i, same.range(0, 100));
    EXPECT_EQ(f, same.range(2.0f, 3.0f));
    EXPECT_EQ(Utility::GetRandom(4, 4), 4);
}

TEST_F(UtilityTest, ExcludingAnIndexNeverReturnsIt) {
    std::set<int> seen;
    // The upper bound is exclusive, so 5 is never expected while 4 is.
    for (int i = 0; i < 500; ++i) seen.insert(Utility::GetRandomNumberExcludingPerticualrIndex(0, 5, 2));
    EXPECT_THAT(seen, testing::ElementsAre(0, 1, 3, 4));
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Utility::GetRandomNumberExcludingPerticualrIndex(0, 2, 0), 1);
    EXPECT_EQ(Utility::GetRandomNumberExcludingPerticualrIndex(4, 4, 5), 4) << "an empty range gives its minimum";
    EXPECT_EQ(log().lines().size(), 0u);
}

TEST_F(UtilityTest, ExcludingTheOnlyIndexReportsInsteadOfDrawingForever) {
    // With nothing else to choose, the minimum comes back although it is the excluded index, so a
    // caller cannot rely on the result differing from it. Each of these two calls logs one report.
    EXPECT_EQ(Utility::GetRandomNumberExcludingPerticualrIndex(3, 4, 3), 3);
    EXPECT_EQ(Utility::GetRandomNumberExcludingPerticualrIndex(4, 4, 4), 4);
    EXPECT_EQ(log().countContaining("holds no index other than"), 2);
}

TEST_F(UtilityTest, ShuffleWithItsOwnGeneratorKeepsTheItemsAndMixesThem) {
    std::vector<int> list{1, 2, 3, 4, 5, 6, 7};
    Utility::Shuffle(list);
    std::vector<int> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));

    int swapped = 0;
    for (int i = 0; i < 4000; ++i) {
        std::vector<int> two{0, 1};
        Utility::Shuffle(two);
        // Adds 1 when the pair was swapped. A fair shuffle gives about 2000 with a standard
        // deviation near 32, so the margin of 200 leaves chance failures very unlikely.
        swapped += two[0];
    }
    EXPECT_NEAR(swapped, 2000, 200);

    // Its generator is its own: the engine's draws are untouched.
    Random::seed(8);
    // Shuffling between seeding and drawing is the point: had it used the engine's source, the
    // next draw would no longer be the first one for seed 8.
    Utility::Shuffle(list);
    EXPECT_EQ(Random::range(0, 1000000), RandomSource(8).range(0, 1000000));
}

TEST_F(UtilityTest, TheDebugSwitchSilencesTheLog) {
    Utility::Enable_Disable_Debug(false);
    Log::info("hidden");
    EXPECT_FALSE(Log::enabled());
    // Turning the log on again does not bring back the message written while it was off.
    Utility::Enable_Disable_Debug(true);
    Log::info("shown");
    EXPECT_THAT(log().texts(), testing::ElementsAre("shown"));
}

// --- GetRandomPointOnPlane ---------------------------------------------------------

class RandomPointOnPlane : public testsupport::EngineTest {
  protected:
    SceneObject& plane = engine().createObject("Plane");
    GridMesh* mesh = plane.addComponent<GridMesh>();
};

TEST_F(RandomPointOnPlane, SpansTheMeshCornersInWorldSpace) {
    plane.transform().setPosition({10, 1, 0});
    plane.transform().setEulerAngles({0, 90, 0});
    plane.transform().setLocalScale({2, 2, 2});
    for (int i = 0; i < 300; ++i) {
        // Converting back to local space undoes the position, rotation and scale, so the limits
        // are simply the mesh's own corners at -5 and 5. The small tolerance covers float
        // rounding.
        Vec3 p = plane.transform().inverseTransformPoint(Utility::GetRandomPointOnPlane(plane));
        ASSERT_NEAR(p.y, 0, 1e-4);
        ASSERT_GE(p.x, -5 - 1e-4);
        ASSERT_LE(p.x, 5 + 1e-4);
        ASSERT_GE(p.z, -5 - 1e-4);
        ASSERT_LE(p.z, 5 + 1e-4);
    }
}

TEST_F(RandomPointOnPlane, DrawsAlongVertexTenThenAlongVertexOneHundredTen) {
    plane.transform().setPosition({1, 0, 2});
    Random::seed(12);
    Vec3 p = Utility::GetRandomPointOnPlane(plane);
    RandomSource same(12);
    // The first draw must go to x and the second to z. With r1 = 0.5 the expected x is 1 - 5 + 5 =
    // 1.
    float r1 = same.value(), r2 = same.value();
    // Vertex 0 is at local (-5, 0, -5), 10 at (5, 0, -5), 110 at (-5, 0, 5).
    EXPECT_NEAR(p.x, 1 - 5 + 10 * r1, 1e-4);
    EXPECT_NEAR(p.y, 0, 1e-6);
    EXPECT_NEAR(p.z, 2 - 5 + 10 * r2, 1e-4);
}

TEST_F(RandomPointOnPlane, NeedsOneHundredElevenVertices) {
    // 37 * 3 = 111 vertices is the smallest count that has an index 110; the shape of the grid
    // does not matter.
    mesh->columns = 37;
    mesh->rows = 3;
    EXPECT_NO_THROW(Utility::GetRandomPointOnPlane(plane)) << "111 vertices hold 0, 10 and 110";
    // 11 * 10 = 110 vertices end at index 109, one short.
    mesh->columns = 11;
    mesh->rows = 10;
    EXPECT_THROW(Utility::GetRandomPointOnPlane(plane), Generic::IndexError);
    mesh->columns = 5;
    mesh->rows = 5;
    // A try block is used so the message can be read: it must name the object and its 5 * 5
    // vertices. Without ADD_FAILURE a call that threw nothing would pass.
    try {
        Utility::GetRandomPointOnPlane(plane);
        ADD_FAILURE() << "expected an index error";
    } catch (const Generic::IndexError& e) {
        EXPECT_THAT(e.what(), testing::AllOf(testing::HasSubstr("Plane"), testing::HasSubstr("25 vertices")));
    }
    // An object with no mesh at all is a different error from a mesh that is too small.
    SceneObject& bare = engine().createObject("Bare");
    EXPECT_THROW(Utility::GetRandomPointOnPlane(bare), Generic::InvalidArgumentError);
}

// --- JSON ---------------------------------------------------------------------------

TEST_F(UtilityTest, JsonRoundTripOfARecord) {
    CollectionData data;
    data.defaultIndex = 3;
    data.spoolData.resize(2);
    std::string text = Utility::ClassToJson(data);
    // The text is compared exactly, so key order, the lack of spaces and the empty list written as
    // [] all count.
    EXPECT_EQ(text, R"({"defaultIndex":3,"spoolData":[{},{}],"themeData":[]})");
    CollectionData back = Utility::JsonToClass<CollectionData>(text);
    EXPECT_EQ(back.defaultIndex, 3);
    EXPECT_EQ(back.spoolData.size(), 2u);
    EXPECT_EQ(Utility::JsonToClass<CollectionData>(R"({"themeData": [{}]})").defaultIndex, 0)
        << "fields the text leaves out keep their defaults";
}

TEST_F(UtilityTest, JsonThatDoesNotFitIsReportedWithItsPlace) {
    // Neither a wrong field type nor broken JSON throws; the caller gets a default record and the
    // log says why. For a wrong type the report includes the path of the field.
    CollectionData bad = Utility::JsonToClass<CollectionData>(R"({"defaultIndex": "three"})");
    EXPECT_EQ(bad.defaultIndex, 0);
    EXPECT_EQ(Utility::JsonToClass<CollectionData>("not json").defaultIndex, 0);
    EXPECT_EQ(log().countContaining("Utility.JsonToClass: the text does not fit CollectionData: /defaultIndex"), 1);
    EXPECT_EQ(log().countContaining("not valid JSON"), 1);
}

TEST_F(UtilityTest, SerializableDecimalTravelsAsItsText) {
    SerializableDecimal d;
    d.value = Decimal::Parse("-1.50");
    // Writing takes the text from value and ignores what data held before, keeping the trailing
    // zero of -1.50.
    d.data = "stale";
    EXPECT_EQ(Utility::ClassToJson(d), R"({"data":"-1.50"})");

    struct Case {
        const char* json;
        const char* value;
    };
    // Spaces around a number are accepted. Exponents, empty or missing text and a number too large
    // for the type all read as 0.
    for (Case c : {Case{R"({"data": "2.25"})", "2.25"}, Case{R"({"data": " 7 "})", "7"},
                   Case{R"({"data": "abc"})", "0"}, Case{R"({"data": ""})", "0"}, Case{R"({})", "0"},
                   Case{R"({"data": "1e5"})", "0"}, Case{R"({"data": "99999999999999999999999999999"})", "0"}}) {
        SerializableDecimal back = Utility::JsonToClass<SerializableDecimal>(c.json);
        EXPECT_EQ(back.value.ToString(), c.value) << c.json;
    }
    EXPECT_EQ(log().lines().size(), 0u) << "unreadable text is not an error: it becomes 0";
}

}  // namespace
