/*
 * Checks parseOptions on whole command lines: a table of mistakes that must each be refused with a
 * fitting message, and one accepted line whose fields are read back.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "options.h"

namespace {

// The program name goes in before the pointers are collected, as inserting would move the strings
// they point into. `args` is a copy, so callers can pass a plain list.
std::optional<Options> parse(std::vector<std::string> args) {
    args.insert(args.begin(), "portlumen");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return parseOptions(static_cast<int>(argv.size()), argv.data());
}

// A case passes when `says` occurs anywhere in the message.
struct Refused {
    const char* name;
    std::vector<std::string> args;
    const char* says;
};

class RefusedCommandLine : public testing::TestWithParam<Refused> {};

TEST_P(RefusedCommandLine, SaysWhatIsWrong) {
    // Standard error is captured around the parse alone; taking the text ends the capture.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(parse(GetParam().args));
    EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr(GetParam().says));
}

// Numbers must be bare digits, so a space on either side or a plus sign is refused. `name` becomes
// part of the test's name and must be unique, with letters, digits or underscores only.
INSTANTIATE_TEST_SUITE_P(
    Mistakes, RefusedCommandLine,
    testing::Values(Refused{"LeadingSpace", {"--headless", "--frames", " 10"}, "--frames needs a whole number"},
                    Refused{"TrailingSpace", {"--headless", "--frames", "10 "}, "--frames needs a whole number"},
                    Refused{"PlusSign", {"--headless", "--seed", "+3"}, "--seed needs a whole number"},
                    Refused{"SpaceInSize", {"--headless", "--size", " 720x1280"}, "--size needs WIDTHxHEIGHT"},
                    Refused{"SpaceInScreenshotFrame", {"--headless", "--screenshot", " 5:a.png"}, "--screenshot needs"},
                    Refused{"RepeatedFrames", {"--headless", "--frames", "10", "--frames", "20"},
                            "--frames was given twice"},
                    Refused{"RepeatedData", {"--data", "a", "--data", "b"}, "--data was given twice"},
                    Refused{"RepeatedSwitch", {"--headless", "--headless"}, "--headless was given twice"},
                    Refused{"SizeWithoutHeadless", {"--size", "720x1280"}, "--size works only with --headless"},
                    Refused{"ScreenshotWithoutHeadless", {"--screenshot", "5:a.png"},
                            "--screenshot works only with --headless"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(CommandLine, ScreenshotsRepeatAndHeadlessTakesSizeAndScreenshots) {
    auto o = parse({"--headless", "--size", "720x1280", "--screenshot", "5:a.png", "--screenshot", "9:b.png",
                    "--frames", "10"});
    // An empty optional ends the test here, before the fields are read.
    ASSERT_TRUE(o);
    EXPECT_EQ(o->width, 720);
    EXPECT_EQ(o->height, 1280);
    ASSERT_EQ(o->screenshots.size(), 2u);
    EXPECT_EQ(o->screenshots[1].frame, 9);
    EXPECT_EQ(o->frames, 10);
}

}  // namespace
