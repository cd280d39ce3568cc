/*
 * Checks analytics events from the call to the line on disk. A table of single events goes into a
 * recorder, which either shows the event as text or shows nothing while one error is logged. The
 * file tests write through FileAnalyticsSdk into a temporary folder and read the result back as
 * one JSON value per line. They vary when initialize() is called, because events sent earlier are
 * held until then and follow the session_start line. The helpers that turn floats and times into
 * text are tested alone.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <regex>

#include <nlohmann/json.hpp>

#include "engine/services/analytics_file.h"
#include "engine/services/recorders.h"
#include "engine/services/services.h"
#include "tests/engine/services/temp_dir.h"
#include "tests/support/engine_test.h"

using namespace engine;
using ::testing::ElementsAre;
using Json = nlohmann::json;

namespace {

// The id and version in app are expected again in the session_start line. googletest builds a new
// fixture for each test, so dir is made anew too.
class AnalyticsTest : public testsupport::EngineTest {
  protected:
    testsupport::TempDir dir{"pl-analytics-"};
    ApplicationInfo app{"com.example.test", "2.3.4", "Test"};

    // Turns each line into one JSON value, in file order. A broken line fails the test but still
    // takes its place in the result, so indexes keep matching lines.
    std::vector<Json> parsedLines(const std::filesystem::path& file) {
        std::vector<Json> out;
        for (const auto& line : testsupport::readLines(file)) {
            // The last argument, false, makes a parse error come back as a discarded value instead
            // of an exception, so the failure can show the line.
            Json j = Json::parse(line, nullptr, false);
            EXPECT_FALSE(j.is_discarded()) << "not one JSON value: " << line;
            out.push_back(j);
        }
        return out;
    }
};

// What reaches an implementation, and what is turned away with an error.
struct EventCase {
    // Becomes part of the test's name, so it must be unique and hold just letters, digits or
    // underscores.
    const char* label;
    std::function<void(AnalyticsSdk&)> send;
    const char* expected;  // AnalyticsEvent::text(), or null when dropped
};

class AnalyticsEventChecks : public AnalyticsTest, public ::testing::WithParamInterface<EventCase> {};

// The two outcomes exclude each other: an accepted event logs no error, and a refused one leaves
// no event and exactly one error.
TEST_P(AnalyticsEventChecks, ReachTheSdkOrAreDroppedWithAnError) {
    AnalyticsRecorder recorder;
    // Initialised first, so that being early plays no part in the outcome.
    recorder.initialize();
    GetParam().send(recorder);
    if (GetParam().expected) {
        EXPECT_THAT(recorder.texts(), ElementsAre(GetParam().expected));
        EXPECT_TRUE(log().texts(LogLevel::Error).empty());
    } else {
        EXPECT_TRUE(recorder.events().empty());
        EXPECT_EQ(log().texts(LogLevel::Error).size(), 1u);
    }
}

using PS = ProgressionStatus;
// An event takes one to three ids, none of them empty. A score is optional and differs from zero:
// scoreZero still expects score=0, while oneId has no score in its text. A design event needs an
// id and a finite value.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnalyticsEventChecks,
    ::testing::Values(
        EventCase{"oneId", [](AnalyticsSdk& a) { a.progressionEvent(PS::Start, {"level_007"}); }, "start level_007"},
        EventCase{"twoIds",
                  [](AnalyticsSdk& a) {
                      a.progressionEvent(PS::Complete, {"stage_002", "level_015"});
                  },
                  "complete stage_002 level_015"},
        EventCase{"threeIdsAndScore",
                  [](AnalyticsSdk& a) {
                      a.progressionEvent(PS::Fail, {"a", "b", "c"}, -3);
                  },
                  "fail a b c score=-3"},
        EventCase{"scoreZero", [](AnalyticsSdk& a) { a.progressionEvent(PS::Start, {"endless"}, 0); },
                  "start endless score=0"},
        EventCase{"noIds", [](AnalyticsSdk& a) { a.progressionEvent(PS::Start, {}); }, nullptr},
        EventCase{"fourIds",
                  [](AnalyticsSdk& a) {
                      a.progressionEvent(PS::Start, {"a", "b", "c", "d"});
                  },
                  nullptr},
        EventCase{"emptyId",
                  [](AnalyticsSdk& a) {
                      // One empty id drops the whole event. It is not sent on with stage_001
                      // alone.
                      a.progressionEvent(PS::Start, {"stage_001", ""});
                  },
                  nullptr},
        EventCase{"design", [](AnalyticsSdk& a) { a.designEvent("GameFlow:Tuto_Start"); },
                  "design GameFlow:Tuto_Start"},
        EventCase{"designValue", [](AnalyticsSdk& a) { a.designEvent("level_end_time:level_004", 60.5f); },
                  "design level_end_time:level_004 value=60.5"},
        EventCase{"designSmallValue", [](AnalyticsSdk& a) { a.designEvent("t", 0.1f); }, "design t value=0.1"},
        EventCase{"designNoId", [](AnalyticsSdk& a) { a.designEvent(""); }, nullptr},
        EventCase{"designNaN", [](AnalyticsSdk& a) { a.designEvent("t", std::numeric_limits<float>::quiet_NaN()); },
                  nullptr},
        EventCase{"designInfinity", [](AnalyticsSdk& a) { a.designEvent("t", std::numeric_limits<float>::infinity()); },
                  nullptr}),
    [](const auto& param) { return std::string(param.param.label); });

TEST(ShortestFloatText, ReadsBackAsTheSameFloat) {
    // One third has no finite binary or decimal form, 16777216 is 2 to the 24th, where floats stop
    // holding each whole number, and 3.4028235e38 is the largest float.
    for (float v : {0.1f, 60.5f, 1.0f / 3.0f, -2.5e-7f, 16777216.0f, 3.4028235e38f, 0.0f}) {
        std::string text = shortestFloatText(v);
        EXPECT_EQ(std::strtof(text.c_str(), nullptr), v) << text;
        // Nine significant digits are enough to restore a float. With a sign, a point and an
        // exponent such as e-07 that makes 1 + 9 + 1 + 4 = 15 characters.
        EXPECT_LE(text.size(), 15u) << text;
    }
    EXPECT_EQ(shortestFloatText(0.1f), "0.1");
    EXPECT_EQ(shortestFloatText(60.5f), "60.5");
}

// A clock set before 1970 is a time like any other, not a negative millisecond.
TEST(UtcTimestamp, IsTheSameShapeBeforeAndAfter1970) {
    // Seconds have to be rounded down, not towards zero. For -1 that gives second -1 and 999 ms.
    // For -2147471998925 it gives second -2147471999 and 75 ms, hence .075.
    const std::pair<long long, const char*> cases[] = {{0, "1970-01-01T00:00:00.000Z"},
                                                       {-1, "1969-12-31T23:59:59.999Z"},
                                                       {-2147471998925, "1901-12-14T00:00:01.075Z"},
                                                       {1738324800250, "2025-01-31T12:00:00.250Z"}};
    for (auto [ms, text] : cases)
        EXPECT_EQ(utcTimestamp(std::chrono::system_clock::time_point(std::chrono::milliseconds(ms))), text) << ms;
}

TEST_F(AnalyticsTest, FileGetsOneJsonLinePerEventWithTimeAndSession) {
    // None of the three folders exists, so the SDK has to make the whole chain.
    auto file = dir.file("not/yet/made/analytics.jsonl");
    {
        FileAnalyticsSdk sdk(file.string(), app);
        sdk.initialize();
        sdk.progressionEvent(PS::Start, {"level_001"});
        sdk.progressionEvent(PS::Complete, {"stage_002", "level_015"});
        sdk.progressionEvent(PS::Fail, {"endless"}, 40);
        sdk.designEvent("GameFlow:Tuto_Start");
        sdk.designEvent("level_end_time:level_004", 60.5f);
        sdk.designEvent("ratio", 0.1f);
    }
    auto lines = parsedLines(file);
    // One session_start and the six events.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0]["type"], "session_start");
    EXPECT_EQ(lines[0]["app"], "com.example.test");
    EXPECT_EQ(lines[0]["version"], "2.3.4");
    // Time and session differ from run to run, so they are copied from the line itself. The rest
    // is compared as a whole object, which an extra key would make unequal. Their own form is
    // checked further down.
    Json start = Json::parse(R"({"type":"progression","status":"start","ids":["level_001"]})");
    start["time"] = lines[1]["time"];
    start["session"] = lines[1]["session"];
    EXPECT_EQ(lines[1], start) << "nothing more than these keys";
    EXPECT_EQ(lines[2]["status"], "complete");
    EXPECT_EQ(lines[2]["ids"], Json::parse(R"(["stage_002","level_015"])"));
    // Without a score the key is absent, not null or 0, so a reader can tell it from a real zero.
    EXPECT_FALSE(lines[2].contains("score"));
    EXPECT_EQ(lines[3]["status"], "fail");
    EXPECT_EQ(lines[3]["score"], 40);
    EXPECT_EQ(lines[4]["type"], "design");
    EXPECT_EQ(lines[4]["id"], "GameFlow:Tuto_Start");
    EXPECT_FALSE(lines[4].contains("value"));
    EXPECT_EQ(lines[5]["value"].get<double>(), 60.5);
    // 0.1f widened to double is about 0.100000001, which is not equal to the double 0.1. The check
    // therefore passes when the file holds the short text, and 60.5 above could not show this,
    // being exact in both types.
    EXPECT_EQ(lines[6]["value"].get<double>(), 0.1) << "written as 0.1, not as the float's long expansion";

    // With a fixed width and the largest unit first, comparing two such texts as strings compares
    // the times. The loop below relies on that.
    const std::regex iso(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
    std::string session = lines[0]["session"];
    EXPECT_EQ(session.size(), 32u);
    // An empty string sorts before any time, so the first line passes.
    std::string previous;
    for (const auto& l : lines) {
        EXPECT_EQ(l["session"], session);
        std::string time = l["time"];
        EXPECT_TRUE(std::regex_match(time, iso)) << time;
        EXPECT_GE(time, previous);
        previous = time;
    }
    EXPECT_TRUE(log().texts(LogLevel::Warning).empty());
    EXPECT_TRUE(log().texts(LogLevel::Error).empty());
}

TEST_F(AnalyticsTest, InitialisingTwiceStartsOneSession) {
    auto file = dir.file("analytics.jsonl");
    FileAnalyticsSdk sdk(file.string(), app);
    sdk.initialize();
    sdk.designEvent("a");
    sdk.initialize();
    sdk.designEvent("b");
    // The SDK is still alive here, so the events must already be in the file and not wait for its
    // destructor.
    auto lines = parsedLines(file);
    // The second initialize() adds no line: one session_start and two events.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["type"], "session_start");
    EXPECT_EQ(lines[1]["id"], "a");
    EXPECT_EQ(lines[2]["id"], "b");
    EXPECT_TRUE(sdk.isInitialized());
}

TEST_F(AnalyticsTest, EventsBeforeInitialiseAreKeptAndWrittenAfterTheSessionStart) {
    auto file = dir.file("analytics.jsonl");
    FileAnalyticsSdk sdk(file.string(), app);
    // Sent before initialize() on purpose. Both events must come out later in this order, with
    // score and value intact.
    sdk.progressionEvent(PS::Start, {"endless"}, 5);
    sdk.designEvent("early", 1.5f);
    EXPECT_FALSE(std::filesystem::exists(file)) << "nothing is written before initialise";
    EXPECT_EQ(sdk.pendingCount(), 2u);
    EXPECT_EQ(log().countContaining("before the SDK was initialised"), 1) << "one warning, not one per event";
    sdk.initialize();
    sdk.designEvent("late");
    auto lines = parsedLines(file);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["type"], "session_start");
    EXPECT_EQ(lines[1]["ids"][0], "endless");
    EXPECT_EQ(lines[1]["score"], 5);
    EXPECT_EQ(lines[2]["id"], "early");
    EXPECT_EQ(lines[3]["id"], "late");
    // The first kept event stands after session_start in the file but may carry an earlier time,
    // so file order is not time order here. Equality is allowed because both can fall in the same
    // millisecond.
    EXPECT_LE(lines[1]["time"].get<std::string>(), lines[0]["time"].get<std::string>())
        << "kept events carry the time they were sent";
}

TEST_F(AnalyticsTest, KeptEventsAreBoundedAndDroppedWithAWarningIfNeverInitialised) {
    auto file = dir.file("analytics.jsonl");
    {
        FileAnalyticsSdk sdk(file.string(), app);
        // Ten more than fit. The first kMaxPending stay and the surplus is dropped, with one
        // warning for all ten.
        for (std::size_t i = 0; i < FileAnalyticsSdk::kMaxPending + 10; ++i) sdk.designEvent("e" + std::to_string(i));
        EXPECT_EQ(sdk.pendingCount(), FileAnalyticsSdk::kMaxPending);
        EXPECT_EQ(log().countContaining("later ones are dropped"), 1);
    }
    // The scope above has destroyed the SDK without initialize(). That writes no file, and the
    // loss is told in a warning instead.
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(log().countContaining(std::to_string(FileAnalyticsSdk::kMaxPending) +
                                    " events were sent but the analytics SDK was never initialised"),
              1);
}

TEST_F(AnalyticsTest, TwoRunsAppendToOneFileWithTheirOwnSessions) {
    auto file = dir.file("analytics.jsonl");
    std::string first, second;
    // Each pass builds and destroys its own SDK, as two runs of a game would. The second finds the
    // file there and must append to it. The ids are kept outside the loop for comparison with the
    // lines.
    for (std::string* session : {&first, &second}) {
        FileAnalyticsSdk sdk(file.string(), app);
        sdk.initialize();
        sdk.designEvent("run");
        *session = sdk.sessionId();
    }
    auto lines = parsedLines(file);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(first, second);
    EXPECT_EQ(lines[0]["session"], first);
    EXPECT_EQ(lines[1]["session"], first);
    EXPECT_EQ(lines[2]["session"], second);
    EXPECT_EQ(lines[2]["type"], "session_start");
}

TEST_F(AnalyticsTest, AFullFileIsMovedAsideSoTheTwoStayWithinTwiceTheLimit) {
    auto file = dir.file("analytics.jsonl");
    // Each line carries 24 characters of time and 32 of session, so 200 events come to more than
    // 11,200 bytes against 4,000 for the two files. The file is moved aside several times, and
    // older lines are gone at the end.
    const std::size_t limit = 2000;
    for (int run = 0; run < 2; ++run) {  // the second run finds a file already part full
        FileAnalyticsSdk sdk(file.string(), app, limit);
        sdk.initialize();
        for (int i = 0; i < 100; ++i) sdk.designEvent("run" + std::to_string(run) + ":e" + std::to_string(i));
    }
    ASSERT_TRUE(std::filesystem::exists(file.string() + ".1"));
    // The limit holds for the finished file, so the move has to come before the line that would
    // pass it.
    EXPECT_LE(std::filesystem::file_size(file), limit);
    EXPECT_LE(std::filesystem::file_size(file.string() + ".1"), limit);
    auto lines = parsedLines(file);  // every line whole, the newest last
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back()["id"], "run1:e99");
    // parsedLines also fails on a line cut in two by the move.
    for (const auto& l : parsedLines(file.string() + ".1")) EXPECT_TRUE(l.contains("session"));
}

TEST_F(AnalyticsTest, UnwritableFolderIsReportedOnceAndTheGameGoesOn) {
    // A plain file where a folder is needed makes the write fail for each user, even root, which
    // folder permissions would not do.
    testsupport::writeText(dir.file("occupied"), "a file where the folder should be");
    auto file = dir.file("occupied/analytics.jsonl");
    FileAnalyticsSdk sdk(file.string(), app);
    sdk.initialize();
    for (int i = 0; i < 20; ++i) sdk.progressionEvent(PS::Start, {"level_001"});
    // One error for initialize() and twenty events together: after the first failure the SDK stays
    // quiet.
    EXPECT_EQ(log().texts(LogLevel::Error).size(), 1u);
    EXPECT_EQ(log().countContaining(dir.file("occupied").string()), 1) << "the message names the place";
    // Stays true after the failure, so callers need no path of their own for it.
    EXPECT_TRUE(sdk.isInitialized()) << "the game never sees the failure";
}

TEST_F(AnalyticsTest, LocalServiceWritesIntoTheEnginesDataFolder) {
    EngineConfig config = testsupport::testConfig(log_);
    config.dataDir = (dir.path() / "data").string();
    config.application = app;
    config.readBuildSettings = false;
    // The data folder is part of the engine's configuration, so the engine is restarted before the
    // service is fetched. A reference taken earlier would belong to the engine being replaced.
    restartEngine(std::move(config));
    AnalyticsSdk& sdk = Services::current().analytics();
    sdk.initialize();
    sdk.progressionEvent(PS::Start, {"level_001"});
    // The cast shows which implementation the local services chose, and gives access to file().
    auto* file = dynamic_cast<FileAnalyticsSdk*>(&sdk);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->file(), Application::dataPath() + "/analytics.jsonl");
    auto lines = parsedLines(dir.path() / "data" / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["app"], "com.example.test");
    EXPECT_EQ(lines[1]["ids"][0], "level_001");
}

TEST_F(AnalyticsTest, RecorderPassesEventsOnAndCountsEarlyOnes) {
    auto file = dir.file("analytics.jsonl");
    // The recorder takes ownership of the SDK it wraps, notes each event and passes it on.
    AnalyticsRecorder recorder(std::make_unique<FileAnalyticsSdk>(file.string(), app));
    recorder.designEvent("early");
    recorder.initialize();
    recorder.initialize();
    recorder.progressionEvent(PS::Complete, {"stage_001", "level_002", "x"}, 9);
    EXPECT_THAT(recorder.texts(), ElementsAre("design early", "complete stage_001 level_002 x score=9"));
    EXPECT_EQ(recorder.eventsBeforeInitialize(), 1);
    // Both calls are counted, yet the file below has one session_start: three lines are that one,
    // the early event and the progression.
    EXPECT_EQ(recorder.initializeCalls(), 2);
    auto lines = parsedLines(file);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2]["ids"].size(), 3u);
    EXPECT_EQ(lines[2]["score"], 9);
}

}  // namespace
