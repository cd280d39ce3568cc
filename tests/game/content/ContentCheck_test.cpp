#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "tests/support/engine_test.h"
#include "tools/content_check/content_checker.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class ContentCheckTest : public testsupport::EngineTest {};

TEST_F(ContentCheckTest, EveryFileOfTheGamesContentPasses) {
    ContentReport report = checkContent(engine());
    EXPECT_GT(report.filesChecked, 40);
    for (const auto& p : report.problems) ADD_FAILURE() << p;
}

TEST(ContentCheckerTest, ReportsEachBadFileWithItsPlace) {
    fs::path dir = fs::temp_directory_path() / ("pl-content-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    for (const char* sub : {"Scenes", "Prefabs", "Data", "Sprites", "Misc"}) fs::create_directories(dir / sub);
    auto write = [&](const char* file, const char* text) { std::ofstream(dir / file) << text; };
    write("build.json", R"({"scenes": ["Scenes/Main", "Prefabs/Door"]})");
    write("Scenes/Main.json", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})");
    write("Prefabs/Door.json", R"({"name": "Door"})");
    write("Data/Prices.json", R"({"asset": "NoSuchRecord", "fields": {}})");
    write("Sprites/dot.json", R"({"size": [10, 10], "shapes": [{"circle": [5, 5]}]})");
    write("Misc/notes.txt", "hello");
    write("Sprites/README.md", "left alone");
    auto log = std::make_shared<RecordingLogSink>();
    EngineConfig c = testsupport::testConfig(log);
    c.contentDir = dir.string();
    Engine e(std::move(c));
    ContentReport report = checkContent(e);
    std::string all;
    for (const auto& p : report.problems) all += p + "\n";
    EXPECT_THAT(all, testing::HasSubstr("Scenes/Main.json: /objects/0/components/0/type: unknown component type 'Nope'"));
    EXPECT_THAT(all, testing::HasSubstr("Data/Prices.json: /asset: there is no record type named 'NoSuchRecord'"));
    EXPECT_THAT(all, testing::HasSubstr("Sprites/dot.json: /shapes/0/circle"));
    EXPECT_THAT(all, testing::HasSubstr("Misc/notes.txt: not a kind of content file"));
    EXPECT_THAT(all, testing::HasSubstr("Prefabs/Door.json: listed as a scene in build.json, but it is a template"));
    EXPECT_THAT(all, testing::Not(testing::HasSubstr("README")));
    fs::remove_all(dir);
}

}  // namespace
