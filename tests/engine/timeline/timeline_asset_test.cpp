/*
 * Feeds timeline JSON to the parser and checks the resulting tracks, durations and markers, or the
 * place and wording of the refusal. Sampling tests ask a parsed track for its value at chosen
 * times, so the interpolation is tested without a player or a scene. A table of faulty files
 * expects a ContentError with an exact pointer into the JSON. The closing tests go through the
 * resource system instead, where a fault becomes a logged error and an empty asset, and where the
 * needs of a template are listed in loading order.
 */
#include <gmock/gmock.h>

#include "engine/content/scene_preparation.h"
#include "engine/timeline/timeline_asset.h"
#include "tests/engine/timeline/timeline_fixture.h"

using namespace engine;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

class TimelineAssetTest : public testsupport::EngineTest {
  protected:
    // Parses directly, without the loader, so that a fault reaches the test as an exception. The
    // engine is passed because sprites named in the text are looked up in its resources.
    std::shared_ptr<const TimelineAsset> parse(const std::string& json) {
        return TimelineAsset::parse(json, "Timelines/test", engine());
    }
    // The first track of a timeline with one entry for "Mira" holding `channels`.
    TimelineTrack track(const std::string& channels) {
        auto a = parse(R"({"tracks": [{"object": "Mira", )" + channels + "}]}");
        // Returned by value: the asset is released at the end of this function, and a reference
        // into it would dangle.
        return a->tracks().at(0);
    }
};

// Keys of one channel sampled at chosen times, before the first and after the last key included.
struct SampleCase {
    const char* name;
    // One of the JSON fragments below, pasted into a track entry; it may set the entry's ease as
    // well as the keys.
    const char* channel;
    double at;
    float expected;
};

class KeyframeSampling : public TimelineAssetTest, public testing::WithParamInterface<SampleCase> {};

TEST_P(KeyframeSampling, GivesTheInterpolatedValue) {
    const SampleCase& c = GetParam();
    TimelineTrack t = track(c.channel);
    // Only x is compared, so the expected numbers follow the first component of each key.
    EXPECT_NEAR(t.sample(c.at).x, c.expected, 1e-4) << c.channel << " at " << c.at;
}

// x rises by 10 in 2 s, so 2.5 s is three quarters of the way and gives 7.5. Outside the keys the
// nearest one holds: 0 before 1 s, 10 after 3 s.
const char* kLinear = R"("position": [[1, [0, 0]], [3, [10, 20]]])";
// The value of a key holds until the next key's time is reached: still 0 at 2.999 s, then 10 at
// exactly 3 s.
const char* kStep = R"("ease": "step", "position": [[1, [0, 0]], [3, [10, 20]]])";
// The ease is written on the first key and shapes the stretch that starts there. At 1.5 s, s is
// 0.25, so 3 * 0.0625 - 2 * 0.015625 = 0.15625, times 10 gives 1.5625.
const char* kEase = R"("position": [[1, [0, 0], "easeInOut"], [3, [10, 20]]])";
// The slope at the middle key comes from its neighbours: (20 - 0) / (2 - 0) = 10 per second. The
// curve comes to rest at the last key, so at 1.5 s it is ahead of the straight line's 15, with
// 16.25.
const char* kSmooth = R"("ease": "smooth", "position": [[0, [0, 0]], [1, [10, 0]], [2, [20, 0]]])";
// Two keys at the same time make a jump: the stretch before runs towards 10, and at exactly 1 s
// the later key counts, giving 20.
const char* kJump = R"("position": [[0, [0, 0]], [1, [10, 0]], [1, [20, 0]], [2, [30, 0]]])";
// The first key's own "linear" beats the entry's "step", so 0.5 s gives 5. The second key has no
// ease of its own and takes the step, so 1.5 s still gives 10.
const char* kMixed = R"("ease": "step", "position": [[0, [0, 0], "linear"], [1, [10, 0]], [2, [20, 0]]])";

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyframeSampling,
    testing::Values(SampleCase{"LinearBeforeFirst", kLinear, 0, 0}, SampleCase{"LinearAtFirst", kLinear, 1, 0},
                    SampleCase{"LinearMiddle", kLinear, 2, 5}, SampleCase{"LinearThreeQuarters", kLinear, 2.5, 7.5},
                    SampleCase{"LinearAtLast", kLinear, 3, 10}, SampleCase{"LinearAfterLast", kLinear, 9, 10},
                    SampleCase{"StepHolds", kStep, 2.999, 0}, SampleCase{"StepAtNextKey", kStep, 3, 10},
                    SampleCase{"StepAfterLast", kStep, 4, 10},
                    // smoothstep: 3s² - 2s³
                    SampleCase{"EaseQuarter", kEase, 1.5, 1.5625f}, SampleCase{"EaseMiddle", kEase, 2, 5},
                    SampleCase{"EaseThreeQuarters", kEase, 2.5, 8.4375f},
                    // At rest at the first key, slope 10/s at the middle one: 10 * (0.5 - 0.125).
                    SampleCase{"SmoothFromRest", kSmooth, 0.5, 3.75f}, SampleCase{"SmoothThroughKey", kSmooth, 1, 10},
                    SampleCase{"SmoothToRest", kSmooth, 1.5, 16.25f}, SampleCase{"JumpBefore", kJump, 0.5, 5},
                    SampleCase{"JumpAt", kJump, 1, 20}, SampleCase{"JumpAfter", kJump, 1.5, 25},
                    SampleCase{"KeyEaseOverridesEntry", kMixed, 0.5, 5},
                    SampleCase{"EntryEaseForOtherKeys", kMixed, 1.5, 10}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(TimelineAssetTest, ValueFormsSayWhichAxesAreWritten) {
    // A pair writes x and y only; z is not marked as written.
    TimelineTrack pos2 = track(R"("position": [[0, [1, 2]]])");
    EXPECT_EQ(pos2.axes, TimelineTrack::kXY);
    // A single number means a turn about z for a rotation, but the same factor on all three axes
    // for a scale.
    TimelineTrack rotZ = track(R"("rotation": [[0, 90]])");
    EXPECT_EQ(rotZ.axes, TimelineTrack::kZ);
    EXPECT_FLOAT_EQ(rotZ.sample(0).z, 90);
    TimelineTrack uniform = track(R"("scale": [[0, 2]])");
    EXPECT_EQ(uniform.axes, TimelineTrack::kXYZ);
    EXPECT_EQ(uniform.sample(0).x, 2);
    EXPECT_EQ(uniform.sample(0).z, 2);
    TimelineTrack colour = track(R"("color": [[0, "#ff000080"]])");
    EXPECT_FLOAT_EQ(colour.sample(0).x, 1);
    // The last two hex digits are the alpha: 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(colour.sample(0).w, 128 / 255.0, 1e-6);
}

TEST_F(TimelineAssetTest, ActivationIntervalsIncludeBothEnds) {
    // The later interval is listed first on purpose; unlike keys, intervals need not be in time
    // order.
    TimelineTrack t = track(R"("active": [[2, 3], [0.5, 1]])");
    std::vector<bool> seen;
    for (double at : {0.0, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 3.5}) seen.push_back(t.activeAt(at));
    EXPECT_THAT(seen, ElementsAre(false, true, true, false, true, true, true, false));
}

TEST_F(TimelineAssetTest, SpriteCycleRunsThroughItsFramesUntilItsEnd) {
    // Added before parsing, since a sprite that cannot be found makes the parser refuse the
    // timeline.
    timelinetest::addSprites(engine(), {"idle", "walk1", "walk2"});
    // Frames change every 0.2 s from 0.5 s: walk1 until 0.7, walk2 until 0.9, then walk1 again,
    // cut short when the cycle ends at 1 s and the next key takes over.
    TimelineTrack t = track(R"("sprite": [[0, "Sprites/idle"],
        {"cycle": ["Sprites/walk1", "Sprites/walk2"], "from": 0.5, "to": 1, "every": 0.2},
        [1, "Sprites/idle"]])");
    std::vector<std::string> shown;
    // The times lie a little to either side of 0.7 and 0.9, so rounding in the division into
    // frames cannot decide the result.
    for (double at : {0.0, 0.49, 0.5, 0.69, 0.71, 0.91, 0.99, 1.0, 5.0}) shown.push_back(t.spriteAt(at).path());
    EXPECT_THAT(shown, ElementsAre("Sprites/idle", "Sprites/idle", "Sprites/walk1", "Sprites/walk1", "Sprites/walk2",
                                   "Sprites/walk1", "Sprites/walk1", "Sprites/idle", "Sprites/idle"));
    // One asset per sprite, however often it is named.
    EXPECT_EQ(t.sprites[0].sprite.get(), t.sprites.back().sprite.get());
}

TEST_F(TimelineAssetTest, DurationDefaultsToTheLatestTimeUsed) {
    // The end of an active interval counts as a time used: 2.5 is later than the marker at 1.
    EXPECT_DOUBLE_EQ(parse(R"({"tracks": [{"object": "A", "active": [[0, 2.5]]}], "markers": [[1, "x"]]})")->duration(),
                     2.5);
    EXPECT_DOUBLE_EQ(parse(R"({"markers": [[4, "x"]]})")->duration(), 4);
    // A duration that is given wins, even when it is later than the last time used.
    EXPECT_DOUBLE_EQ(parse(R"({"duration": 6, "markers": [[4, "x"]]})")->duration(), 6);
    EXPECT_DOUBLE_EQ(parse(R"({})")->duration(), 0);
}

TEST_F(TimelineAssetTest, MarkersAreKeptInTimeOrderWithTheirParameters) {
    // Markers may be listed in any order. The two at 1 s must keep their order in the file, so the
    // sorting has to be stable; "first" then stands at index 1 and "second" at 2.
    auto a = parse(R"({"markers": [[2, "late"], [1, "first", 7], [1, "second", "audio_lvl2_01"], [0, "start"]]})");
    std::vector<std::string> order;
    for (const auto& m : a->markers()) order.push_back(m.signal);
    EXPECT_THAT(order, ElementsAre("start", "first", "second", "late"));
    EXPECT_EQ(std::get<int>(a->markers()[1].parameter), 7);
    EXPECT_EQ(std::get<std::string>(a->markers()[2].parameter), "audio_lvl2_01");
    // A marker without a third element holds the empty alternative, so it can be told apart from
    // one with the number 0.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(a->markers()[3].parameter));

    using Range = std::pair<std::size_t, std::size_t>;
    // The result is a half-open range of indexes. Without the start included, 0 to 1 s leaves out
    // "start" and takes indexes 1 and 2, giving {1, 3}; with it the range begins at 0.
    EXPECT_EQ(a->markersBetween(0, 1, false), (Range{1, 3}));
    EXPECT_EQ(a->markersBetween(0, 1, true), (Range{0, 3}));
    // Both markers at 1 s belong to the span that ended there, so the next span is empty. This
    // keeps a marker from being sent twice when one span begins where the last one ended.
    EXPECT_EQ(a->markersBetween(1, 1.5, false), (Range{3, 3}));
    EXPECT_EQ(a->markersBetween(1, 2, true), (Range{1, 4}));
}

// Bad files name the place of the problem.
struct BadCase {
    const char* name;
    const char* json;
    // Compared exactly, while the problem text need only contain its part.
    const char* pointer;
    const char* problem;
};

class BadTimeline : public TimelineAssetTest, public testing::WithParamInterface<BadCase> {};

TEST_P(BadTimeline, IsRefusedWithThePlace) {
    const BadCase& c = GetParam();
    // Provides the one sprite the cases use, so that those about cycles and eases fail for their
    // own mistake and not for a missing sprite.
    timelinetest::addSprites(engine(), {"idle"});
    try {
        parse(c.json);
        // FAIL() records the failure and returns from the test; it throws no ContentError, so the
        // handler below does not swallow it.
        FAIL() << "accepted " << c.json;
    } catch (const ContentError& e) {
        EXPECT_EQ(e.pointer(), c.pointer) << e.what();
        EXPECT_THAT(e.problem(), HasSubstr(c.problem));
    }
}

// Each file holds one mistake, and the pointer names the smallest part that shows it: the value
// itself, or the enclosing entry when something is absent, as in "NoObject". The number 1e999
// already fails while the JSON is read, so it has no place but "/". By contrast 1e39 is a valid
// double but beyond the largest float, about 3.4e38, so it is refused at its key. The misspelt
// "positon" is intended: an unknown key must be an error, not a channel that silently does
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Files, BadTimeline,
    testing::Values(
        BadCase{"NotJson", R"({"duration": )", "/", "not valid JSON"},
        BadCase{"NotAnObject", R"([1, 2])", "/", "a timeline"},
        BadCase{"UnknownKey", R"({"speed": 2})", "/speed", "unknown key 'speed'"},
        BadCase{"NegativeDuration", R"({"duration": -1})", "/duration", "from 0 to 600"},
        // A clip that would hold its level for ever.
        BadCase{"DurationOfAnAge", R"({"duration": 1e12})", "/duration", "the duration in seconds, from 0 to 600"},
        BadCase{"NumberBeyondADouble", R"({"duration": 1e999})", "/", "number overflow"},
        BadCase{"PositionBeyondAFloat", R"({"tracks": [{"object": "A", "position": [[0, [1e39, 0]]]}]})",
                "/tracks/0/position/0/1", "a position"},
        BadCase{"TracksNotAList", R"({"tracks": {}})", "/tracks", "a list of tracks"},
        BadCase{"NoObject", R"({"tracks": [{"position": [[0, [0, 0]]]}]})", "/tracks/0", "\"object\""},
        BadCase{"BadObjectPath", R"({"tracks": [{"object": "Stage//Door", "active": [[0, 1]]}]})", "/tracks/0/object",
                "an object path"},
        BadCase{"MisspeltChannel", R"({"tracks": [{"object": "A", "positon": [[0, [0, 0]]]}]})", "/tracks/0/positon",
                "unknown key 'positon'"},
        BadCase{"NoChannel", R"({"tracks": [{"object": "A"}]})", "/tracks/0", "at least one channel"},
        BadCase{"EmptyChannel", R"({"tracks": [{"object": "A", "scale": []}]})", "/tracks/0/scale", "a list of keys"},
        BadCase{"ShortVector", R"({"tracks": [{"object": "A", "position": [[0, [1]]]}]})", "/tracks/0/position/0/1",
                "[x, y] or [x, y, z]"},
        BadCase{"NumberPosition", R"({"tracks": [{"object": "A", "position": [[0, 1]]}]})", "/tracks/0/position/0/1",
                "a position"},
        BadCase{"MixedForms", R"({"tracks": [{"object": "A", "scale": [[0, 1], [1, [2, 2]]]}]})", "/tracks/0/scale/1/1",
                "like the first key"},
        BadCase{"KeysOutOfOrder", R"({"tracks": [{"object": "A", "position": [[2, [0, 0]], [1, [1, 1]]]}]})",
                "/tracks/0/position/1/0", "time order"},
        BadCase{"KeyNotAList", R"({"tracks": [{"object": "A", "rotation": [{"t": 0, "value": 90}]}]})",
                "/tracks/0/rotation/0", "[time, value]"},
        BadCase{"UnknownKeyEase", R"({"tracks": [{"object": "A", "position": [[0, [0, 0], "bouncy"]]}]})",
                "/tracks/0/position/0/2", "an ease"},
        BadCase{"UnknownEntryEase", R"({"tracks": [{"object": "A", "ease": "fast", "alpha": [[0, 1]]}]})",
                "/tracks/0/ease", "an ease"},
        BadCase{"NegativeTime", R"({"tracks": [{"object": "A", "alpha": [[-1, 1]]}]})", "/tracks/0/alpha/0/0",
                "from 0 to 600"},
        BadCase{"TimeOfAnAge", R"({"tracks": [{"object": "A", "alpha": [[1e12, 1]]}]})", "/tracks/0/alpha/0/0",
                "a time in seconds, from 0 to 600"},
        BadCase{"AfterTheEnd", R"({"duration": 2, "tracks": [{"object": "A", "active": [[0, 3]]}]})",
                "/tracks/0/active/0/1", "after the end"},
        BadCase{"ReversedInterval", R"({"tracks": [{"object": "A", "active": [[2, 1]]}]})", "/tracks/0/active/0/1",
                "before it starts"},
        BadCase{"BadColour", R"({"tracks": [{"object": "A", "color": [[0, "red"]]}]})", "/tracks/0/color/0/1",
                "a colour"},
        BadCase{"AlphaOutOfRange", R"({"tracks": [{"object": "A", "alpha": [[0, 2]]}]})", "/tracks/0/alpha/0/1",
                "from 0 to 1"},
        BadCase{"MissingSprite", R"({"tracks": [{"object": "A", "sprite": [[0, "Sprites/nobody"]]}]})",
                "/tracks/0/sprite/0/1", "Sprites/nobody"},
        BadCase{"SpriteWithEase", R"({"tracks": [{"object": "A", "sprite": [[0, "Sprites/idle", "step"]]}]})",
                "/tracks/0/sprite/0", "a sprite key"},
        BadCase{
            "CycleWithoutPace",
            R"({"tracks": [{"object": "A", "sprite": [{"cycle": ["Sprites/idle"], "from": 0, "to": 1, "every": 0}]}]})",
            "/tracks/0/sprite/0/every", "more than 0"},
        BadCase{
            "CycleBeforeItsKey",
            R"({"tracks": [{"object": "A", "sprite": [[1, "Sprites/idle"], {"cycle": ["Sprites/idle"], "from": 0, "to": 2, "every": 0.5}]}]})",
            "/tracks/0/sprite/1/from", "time order"},
        BadCase{"MarkerWithoutSignal", R"({"markers": [[0, "go"], [1]]})", "/markers/1", "a marker"},
        BadCase{"MarkerEmptySignal", R"({"markers": [[1, ""]]})", "/markers/0/1", "a signal name"},
        BadCase{"MarkerBadParameter", R"({"markers": [[1, "go", true]]})", "/markers/0/2",
                "a whole number or a sound id"},
        BadCase{"MarkerAfterTheEnd", R"({"duration": 1, "markers": [[1.5, "go"]]})", "/markers/0/0", "after the end"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(TimelineAssetTest, TheLoaderLogsTheFileAndThePlaceAndLoadsNothing) {
    engine().resources().addFile("Timelines/bad.json", R"({"tracks": [{"object": "A", "alpha": [[0, 2]]}]})");
    // Loaded by its path without ".json", while the logged error names the file with it.
    Asset<TimelineAsset> a = Resources::load<TimelineAsset>("Timelines/bad");
    EXPECT_FALSE(a);
    auto errors = log().texts(LogLevel::Error);
    // One fault gives exactly one message, and the assertion also guards the index on the next
    // line.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("Timelines/bad.json: /tracks/0/alpha/0/1: expected an alpha from 0 to 1"));
}

TEST_F(TimelineAssetTest, TestHelperMakesAnAssetThatLoadsByPath) {
    Asset<TimelineAsset> a = makeTimelineAsset(engine(), "Timelines/intro", R"({"duration": 3})");
    ASSERT_TRUE(a);
    EXPECT_EQ(a.path(), "Timelines/intro");
    // The same object, not an equal copy: a second load by path finds the asset that is already
    // there.
    EXPECT_EQ(Resources::load<TimelineAsset>("Timelines/intro").get(), a.get());
    // The helper goes through the loader as well, so broken text gives an empty asset and a logged
    // error instead of an exception.
    EXPECT_FALSE(makeTimelineAsset(engine(), "Timelines/broken", R"({"duration": "long"})"));
    EXPECT_EQ(log().countContaining("Timelines/broken.json: /duration"), 1);
}

TEST_F(TimelineAssetTest, ASceneLoadListsTheSpritesOfItsTimelinesBeforeThem) {
    engine().resources().addFile("Timelines/walk.json", R"({"duration": 2, "tracks": [
        {"object": "Mira", "sprite": [[0, "Sprites/stand"], {"cycle": ["Sprites/step_a", "Sprites/step_b"], "from": 1, "to": 2, "every": 0.5}]},
        {"object": "Pip", "alpha": [[0, 1]]}]})");
    engine().resources().addFile(
        "Prefabs/Walk.json",
        R"({"name": "Walk", "components": [{"type": "TimelinePlayer", "fields": {"playableAsset": "Timelines/walk"}}]})");
    // The template is only listed here, not instantiated, so its needs are known before any object
    // is made.
    std::vector<std::string> listed;
    for (const AssetReference& r : listNeeds(engine(), "Prefabs/Walk")) listed.push_back(r.path);
    // The exact order matters: sprites in the order the timeline names them, then the timeline,
    // then the template, so each asset comes after what it needs. The second track has only an
    // alpha channel and adds nothing.
    EXPECT_THAT(listed,
                ElementsAre("Sprites/stand", "Sprites/step_a", "Sprites/step_b", "Timelines/walk", "Prefabs/Walk"));
}

}  // namespace
