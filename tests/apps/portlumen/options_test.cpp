#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "options.h"

namespace {

std::optional<Options> parse(std::vector<std::string> args) {
    std::vector<char*> argv;
    static char name[] = "portlumen";
    argv.push_back(name);
    for (auto& a : args) argv.push_back(a.data());
    return parseOptions(static_cast<int>(argv.size()), argv.data());
}

struct Refused {
    std::vector<std::string> args;
    std::string message;
};

class RefusedOptionsTest : public testing::TestWithParam<Refused> {};

TEST_P(RefusedOptionsTest, SaysWhatIsWrong) {
    testing::internal::CaptureStderr();
    auto o = parse(GetParam().args);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(o.has_value());
    EXPECT_THAT(err, testing::HasSubstr(GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedOptionsTest,
    testing::Values(
        Refused{{"--headless", "--frames", "100", "--screenshot", "200:late.png"}, "falls after the last frame (100)"},
        Refused{{"--headless", "--frames", "60", "--screenshot", "late.png", "--at", "2"}, "falls after the last frame"},
        Refused{{"--screenshot", "shot.png"}, "needs --at SECONDS after it"},
        Refused{{"--screenshot", "shot.png", "--at", "soon"}, "--at needs a number of seconds"},
        Refused{{"--at", "3"}, "--at goes right after --screenshot FILE"},
        Refused{{"--level", "0"}, "--level needs a level number"},
        Refused{{"--explore", "many"}, "--explore needs a number of walks"},
        Refused{{"--replay", "a.jsonl", "--autoplay"}, "does not go with --autoplay"},
        Refused{{"--replay", "a.jsonl", "--record", "b.jsonl"}, "do not go together"},
        Refused{{"--watch", "--headless"}, "--watch needs the window"},
        Refused{{"--trace"}, "--trace needs a file"},
        Refused{{"--bogus"}, "unknown argument '--bogus'"}));

TEST(OptionsTest, AScreenshotTimeBecomesTheFirstFrameAtOrAfterItHeadless) {
    auto o = parse({"--headless", "--frames", "200", "--screenshot", "a.png", "--at", "1.5", "--screenshot", "7:b.png",
                    "--screenshot", "c.png", "--at", "0"});
    ASSERT_TRUE(o);
    ASSERT_EQ(o->screenshots.size(), 3u);
    EXPECT_EQ(o->screenshots[0].frame, 90);
    EXPECT_EQ(o->screenshots[0].file, "a.png");
    EXPECT_EQ(o->screenshots[1].frame, 7);
    EXPECT_EQ(o->screenshots[2].frame, 1);
}

TEST(OptionsTest, InAWindowAScreenshotWaitsForItsTime) {
    auto o = parse({"--screenshot", "a.png", "--at", "2.5"});
    ASSERT_TRUE(o);
    EXPECT_EQ(o->screenshots[0].frame, 0);
    EXPECT_DOUBLE_EQ(o->screenshots[0].seconds, 2.5);
}

TEST(OptionsTest, HeadlessRunsStopOnTheirOwn) {
    auto idle = parse({"--headless"});
    ASSERT_TRUE(idle);
    EXPECT_EQ(idle->frames, 600);  // nothing would happen after the first moments
    auto played = parse({"--headless", "--autoplay"});
    ASSERT_TRUE(played);
    EXPECT_EQ(played->frames, 0);  // until the story is back at its first level
    auto explored = parse({"--explore", "3"});
    ASSERT_TRUE(explored);
    EXPECT_TRUE(explored->headless);
}

}  // namespace
