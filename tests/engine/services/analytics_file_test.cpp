// The analytics file shared with other games on one folder, and what may be
// planted in its place.

#include "engine/services/analytics_file.h"

#include <gmock/gmock.h>

#include <map>

#include <nlohmann/json.hpp>

#include "tests/engine/services/temp_dir.h"
#include "tests/support/engine_test.h"
#include "tests/support/planted_files.h"

using namespace engine;
using testsupport::PlantedCase;
namespace fs = std::filesystem;

namespace {

class AnalyticsFileTest : public testsupport::EngineTest {
  protected:
    testsupport::TempDir dir{"pl-analytics-file-"};
    ApplicationInfo app{"com.example.test", "2.3.4", "Test"};
    fs::path file = dir.file("analytics.jsonl");

    // The design events of every line in the file and the one moved aside,
    // by id, counted.
    std::map<std::string, int> idsFound() {
        std::map<std::string, int> ids;
        for (const fs::path& f : {fs::path(file.string() + ".1"), file})
            for (const std::string& line : testsupport::readLines(f)) {
                auto j = nlohmann::json::parse(line, nullptr, false);
                EXPECT_FALSE(j.is_discarded()) << "a line broken: " << line;
                if (!j.is_discarded() && j.contains("id")) ++ids[j["id"].get<std::string>()];
            }
        return ids;
    }
};

// Two games append in turn, the file filling up: the one that finds it full
// moves it aside once, and the other then writes to the new file, not into
// the one moved aside (or, worse, moves the new one over it).
TEST_F(AnalyticsFileTest, TwoGamesOnOneFileLoseNoLineWhenItIsMovedAside) {
    const std::size_t limit = 64 * 1024;
    {
        std::ofstream filler(file);
        for (int i = 0; filler.tellp() < static_cast<std::streamoff>(limit - 6000); ++i)
            filler << "{\"id\":\"earlier:" << i << "\"}\n";
    }
    FileAnalyticsSdk a(file.string(), app, limit), b(file.string(), app, limit);
    a.initialize();
    b.initialize();
    const int lines = 300;  // about 40 KB in all: the file is moved aside once
    for (int i = 0; i < lines; ++i) {
        a.designEvent("a:" + std::to_string(i));
        b.designEvent("b:" + std::to_string(i));
    }
    std::map<std::string, int> ids = idsFound();
    int missing = 0;
    for (const char* who : {"a:", "b:"})
        for (int i = 0; i < lines; ++i)
            if (ids[who + std::to_string(i)] != 1) ++missing;
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(ids.count("earlier:0"), 1u) << "the full file is the one moved aside";
    EXPECT_LE(fs::file_size(file), limit);
    EXPECT_TRUE(log().texts(LogLevel::Error).empty());
}

// A game whose file another game moved aside writes to the new one.
TEST_F(AnalyticsFileTest, AGameWritesToTheNewFileAfterAnotherMovedItAside) {
    FileAnalyticsSdk sdk(file.string(), app);
    sdk.initialize();
    fs::rename(file, file.string() + ".1");  // as another game does
    sdk.designEvent("after");
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(idsFound()["after"], 1);
    EXPECT_THAT(testsupport::readLines(file), testing::ElementsAre(testing::HasSubstr("\"after\"")));
}

class PlantedAnalyticsTest : public AnalyticsFileTest, public testing::WithParamInterface<PlantedCase> {};

// Not appended to, never waited on (a FIFO): one error naming the file, and
// the game goes on without analytics.
TEST_P(PlantedAnalyticsTest, InThePlaceOfTheFileIsLeftAloneAndSaidOnce) {
    fs::path outside = dir.file("outside");
    if (!testsupport::plant(GetParam().what, file, outside)) GTEST_SKIP() << "cannot make one here";
    FileAnalyticsSdk sdk(file.string(), app);
    sdk.initialize();
    sdk.designEvent("lost");
    sdk.designEvent("lost too");
    ASSERT_EQ(log().texts(LogLevel::Error).size(), 1u);
    EXPECT_THAT(log().texts(LogLevel::Error)[0], testing::HasSubstr(file.string()));
    EXPECT_THAT(log().texts(LogLevel::Error)[0], testing::HasSubstr(GetParam().said));
    EXPECT_TRUE(testsupport::stillAsPlanted(GetParam().what, file, outside));
}

INSTANTIATE_TEST_SUITE_P(Planted, PlantedAnalyticsTest, testing::ValuesIn(testsupport::plantedCases()),
                         testsupport::plantedName);

}  // namespace
