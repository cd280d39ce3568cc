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

// A content folder of its own for one test, removed afterwards.
class ContentFolder {
public:
    ContentFolder()
        : dir_(fs::temp_directory_path() /
               ("pl-content-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~ContentFolder() { fs::remove_all(dir_); }
    const fs::path& dir() const { return dir_; }
    void write(const fs::path& file, const std::string& text) const {
        fs::create_directories((dir_ / file).parent_path());
        std::ofstream(dir_ / file) << text;
    }
    ContentReport check(const fs::path& contentDir) const {
        EngineConfig c = testsupport::testConfig(std::make_shared<RecordingLogSink>());
        c.contentDir = contentDir.string();
        Engine e(std::move(c));
        return checkContent(e);
    }

private:
    fs::path dir_;
};

std::string joined(const ContentReport& r) {
    std::string all;
    for (const auto& p : r.problems) all += p + "\n";
    return all;
}

TEST(ContentCheckerTest, AGarbledBuildFileIsAProblem) {
    ContentFolder f;
    f.write("Scenes/Main.json", R"({"objects": [{"name": "A"}]})");
    for (const char* build : {R"({"scenes": ["Scenes/Main"])", R"({"scenes": ["Scenes/Main"], "x": 1e999})",
                              R"({"scenes": "Scenes/Main"})"}) {
        SCOPED_TRACE(build);
        f.write("build.json", build);
        ContentReport r = f.check(f.dir());
        EXPECT_FALSE(r.ok());
        EXPECT_THAT(joined(r), testing::HasSubstr("build.json: /"));
    }
}

TEST(ContentCheckerTest, NumbersBeyondADoubleAreProblemsNotCrashes) {
    ContentFolder f;
    f.write("build.json", R"({"scenes": ["Scenes/Main"]})");
    f.write("Scenes/Main.json", R"({"objects": [{"name": "A", "position": [1e999, 0, 0]}]})");
    f.write("Data/Prices.json", R"({"asset": "Prices", "fields": {"cost": -1e400}})");
    ContentReport r = f.check(f.dir());
    std::string all = joined(r);
    EXPECT_THAT(all, testing::HasSubstr("Scenes/Main.json: /: not valid JSON"));
    EXPECT_THAT(all, testing::HasSubstr("Data/Prices.json: /: not valid JSON"));
}

TEST(ContentCheckerTest, AFolderMadeOfLinksIsCheckedLikeTheFilesItLinksTo) {
    ContentFolder f;
    f.write("real/Scenes/Main.json", R"({"objects": [{"name": "A"}]})");
    f.write("real/Prefabs/Door.json", R"({"name": "Door"})");
    f.write("real/build.json", R"({"scenes": ["Scenes/Main"]})");
    fs::create_directories(f.dir() / "linked");
    fs::create_directory_symlink(f.dir() / "real/Scenes", f.dir() / "linked/Scenes");  // a linked folder
    fs::create_directories(f.dir() / "linked/Prefabs");
    fs::create_symlink(f.dir() / "real/Prefabs/Door.json", f.dir() / "linked/Prefabs/Door.json");  // a linked file
    fs::create_symlink(f.dir() / "real/build.json", f.dir() / "linked/build.json");
    fs::create_directory_symlink(f.dir() / "linked", f.dir() / "linked/Prefabs/Loop");  // leads back up
    ContentReport r = f.check(f.dir() / "linked");
    std::string all = joined(r);
    EXPECT_THAT(all, testing::Not(testing::HasSubstr("not a kind of content file")));
    EXPECT_THAT(all, testing::HasSubstr("a link to a folder above it"));
    EXPECT_GE(r.filesChecked, 3);
    // The same folder without the loop passes.
    fs::remove(f.dir() / "linked/Prefabs/Loop");
    ContentReport clean = f.check(f.dir() / "linked");
    EXPECT_TRUE(clean.ok()) << joined(clean);
}

}  // namespace
