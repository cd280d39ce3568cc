/*
 * Runs command lines through parseOptions and checks both outcomes. A refused one gives no options
 * and names the mistake on standard error; these cases sit in one table run by a single
 * parameterized test. Accepted ones are checked field by field, including values the parser
 * derives, such as a frame worked out from a time or the default length of a headless run.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "apps/portlumen/cli/options.h"

namespace {

// Builds an argv with the program name in front, as main would get it. The name is inserted before
// any pointer is taken, because inserting moves the strings. The pointers lead into `args`, which
// lives until this function returns.
std::optional<Options> parse(std::vector<std::string> args) {
    args.insert(args.begin(), "portlumen");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return parseOptions(static_cast<int>(argv.size()), argv.data());
}

// One command line that must be refused. `says` needs to be only a part of the message, so the
// wording around it can change without breaking the case.
struct Refused {
    const char* name;
    std::vector<std::string> args;
    const char* says;
};

// GoogleTest finds this overload by the argument's type and prints the case name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const Refused& r, std::ostream* os) {
    *os << r.name;
}

class RefusedCommandLine : public testing::TestWithParam<Refused> {};

TEST_P(RefusedCommandLine, SaysWhatIsWrong) {
    // Capture has to begin before the parse, or the message would go to the real standard error.
    // Fetching the text also ends the capture, so the next case starts afresh.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(parse(GetParam().args));
    EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr(GetParam().says));
}

// The lambda makes `name` part of the test's name, so names must be unique and hold no spaces or
// punctuation. Some cases depend on how arguments combine: " 5:a.png" doesn't count as FRAME:FILE
// because of its space, so it is taken for a file that lacks its --at. Two seconds is frame 120 at
// 60 frames a second, past a run of 60.
INSTANTIATE_TEST_SUITE_P(
    Mistakes, RefusedCommandLine,
    testing::Values(
        Refused{"LeadingSpace", {"--headless", "--frames", " 10"}, "--frames needs a whole number"},
        Refused{"TrailingSpace", {"--headless", "--frames", "10 "}, "--frames needs a whole number"},
        Refused{"PlusSign", {"--headless", "--seed", "+3"}, "--seed needs a whole number"},
        Refused{"SpaceInSize", {"--headless", "--size", " 720x1280"}, "--size needs WIDTHxHEIGHT"},
        Refused{"SpaceInScreenshotFrame", {"--headless", "--screenshot", " 5:a.png"}, "needs --at SECONDS after it"},
        Refused{"RepeatedFrames", {"--headless", "--frames", "10", "--frames", "20"}, "--frames was given twice"},
        Refused{"RepeatedData", {"--data", "a", "--data", "b"}, "--data was given twice"},
        Refused{"RepeatedSwitch", {"--headless", "--headless"}, "--headless was given twice"},
        Refused{"SizeWithoutHeadless", {"--size", "720x1280"}, "--size works only with --headless"},
        Refused{"ScreenshotAfterTheLastFrame",
                {"--headless", "--frames", "100", "--screenshot", "200:late.png"},
                "falls after the last frame (100)"},
        Refused{"ScreenshotTimeAfterTheLastFrame",
                {"--headless", "--frames", "60", "--screenshot", "late.png", "--at", "2"},
                "falls after the last frame"},
        Refused{"ScreenshotWithoutTime", {"--screenshot", "shot.png"}, "needs --at SECONDS after it"},
        Refused{
            "ScreenshotTimeNotANumber", {"--screenshot", "shot.png", "--at", "soon"}, "--at needs a number of seconds"},
        Refused{"TimeAlone", {"--at", "3"}, "--at goes right after --screenshot FILE"},
        // Seconds are digits with a decimal point at most.
        Refused{"HexadecimalTime", {"--screenshot", "shot.png", "--at", "0x1"}, "--at needs a number of seconds"},
        Refused{"ExponentTime", {"--screenshot", "shot.png", "--at", "1e1"}, "--at needs a number of seconds"},
        Refused{"SignedTime", {"--screenshot", "shot.png", "--at", "+2"}, "--at needs a number of seconds"},
        Refused{"SpaceInTime", {"--screenshot", "shot.png", "--at", " 2"}, "--at needs a number of seconds"},
        Refused{"TwoPointsInTime", {"--screenshot", "shot.png", "--at", "1.2.3"}, "--at needs a number of seconds"},
        Refused{"PointAloneAsTime", {"--screenshot", "shot.png", "--at", "."}, "--at needs a number of seconds"},
        Refused{"InfiniteTime", {"--screenshot", "shot.png", "--at", "inf"}, "--at needs a number of seconds"},
        Refused{"LevelZero", {"--level", "0"}, "--level needs a level number"},
        Refused{"ExploreNotANumber", {"--explore", "many"}, "--explore needs a number of walks"},
        Refused{"ReplayWithAutoplay", {"--replay", "a.jsonl", "--autoplay"}, "does not go with --autoplay"},
        Refused{"ReplayAndRecord", {"--replay", "a.jsonl", "--record", "b.jsonl"}, "do not go together"},
        Refused{"WatchHeadless", {"--watch", "--headless"}, "--watch needs the window"},
        Refused{"TraceWithoutFile", {"--trace"}, "--trace needs a file"},
        Refused{"TapInAWindow", {"--tap", "5:10,20"}, "--tap works only with --headless"},
        Refused{"TapWithoutPlace", {"--headless", "--tap", "5"}, "--tap needs FRAME:X,Y"},
        Refused{"TapWithHalfAPlace", {"--headless", "--tap", "5:10"}, "--tap needs FRAME:X,Y"},
        Refused{"LanguageWithCapitals", {"--lang", "ES"}, "--lang needs a language code in small letters"},
        Refused{"LanguageMissing", {"--lang"}, "--lang needs a language code"},
        Refused{"Unknown", {"--bogus"}, "unknown argument '--bogus'"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(CommandLine, ScreenshotsRepeatAndHeadlessTakesSizeAndScreenshots) {
    auto o = parse(
        {"--headless", "--size", "720x1280", "--screenshot", "5:a.png", "--screenshot", "9:b.png", "--frames", "10"});
    // Stops the test here if the parse failed, since reading through an empty optional is
    // undefined behaviour. The size check further down guards the indexing in the same way.
    ASSERT_TRUE(o);
    EXPECT_EQ(o->width, 720);
    EXPECT_EQ(o->height, 1280);
    ASSERT_EQ(o->screenshots.size(), 2u);
    EXPECT_EQ(o->screenshots[1].frame, 9);
    EXPECT_EQ(o->frames, 10);
}

// The second tap is the one examined: it shows that a repeated --tap adds to the list and that
// frame, x and y each land in their own field.
TEST(CommandLine, TapsRepeat) {
    auto o = parse({"--headless", "--tap", "200:82,82", "--tap", "240:820,890"});
    ASSERT_TRUE(o);
    ASSERT_EQ(o->taps.size(), 2u);
    EXPECT_EQ(o->taps[1].frame, 240);
    EXPECT_EQ(o->taps[1].x, 820);
    EXPECT_EQ(o->taps[1].y, 890);
}

// Headless time runs at 60 frames a second, so 1.5 s gives frame 90. Time 0 gives frame 1, not 0.
// The FRAME:FILE form in between keeps its own number, and the list keeps the order of the command
// line.
TEST(CommandLine, AScreenshotTimeBecomesTheFirstFrameAtOrAfterItHeadless) {
    auto o = parse({"--headless", "--frames", "200", "--screenshot", "a.png", "--at", "1.5", "--screenshot", "7:b.png",
                    "--screenshot", "c.png", "--at", "0"});
    ASSERT_TRUE(o);
    ASSERT_EQ(o->screenshots.size(), 3u);
    EXPECT_EQ(o->screenshots[0].frame, 90);
    EXPECT_EQ(o->screenshots[0].file, "a.png");
    EXPECT_EQ(o->screenshots[1].frame, 7);
    EXPECT_EQ(o->screenshots[2].frame, 1);
}

// With a window the time isn't turned into a frame: frame stays 0 and seconds carries the 2.5.
TEST(CommandLine, InAWindowAScreenshotWaitsForItsTime) {
    auto o = parse({"--screenshot", "a.png", "--at", "2.5"});
    ASSERT_TRUE(o);
    EXPECT_EQ(o->screenshots[0].frame, 0);
    EXPECT_DOUBLE_EQ(o->screenshots[0].seconds, 2.5);
}

// The default length depends on the mode: 600 frames when nothing plays, and 0, meaning no fixed
// count, with autoplay.
TEST(CommandLine, HeadlessRunsStopOnTheirOwn) {
    auto idle = parse({"--headless"});
    ASSERT_TRUE(idle);
    EXPECT_EQ(idle->frames, 600);  // nothing would happen after the first moments
    auto played = parse({"--headless", "--autoplay"});
    ASSERT_TRUE(played);
    EXPECT_EQ(played->frames, 0);  // until the story is back at its first level
    // --explore switches headless on by itself. sizeGiven tells a size asked for on the command
    // line from one left to the program, so it must stay false here.
    auto explored = parse({"--explore", "3"});
    ASSERT_TRUE(explored);
    EXPECT_TRUE(explored->headless);
    EXPECT_FALSE(explored->sizeGiven);
    // A failed walk is walked again on its own screen.
    auto again = parse({"--explore", "1", "--seed", "3", "--size", "1080x2340"});
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->sizeGiven);
    EXPECT_EQ(again->height, 2340);
}

}  // namespace
