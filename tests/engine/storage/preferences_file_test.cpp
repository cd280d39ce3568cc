// The preference file among whatever else its folder holds: what is planted
// in its place or beside it, and other games on the same folder.

#include <gmock/gmock.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/storage/background_preference_writer.h"
#include "engine/storage/preferences.h"
#include "tests/engine/services/temp_dir.h"
#include "tests/support/engine_test.h"
#include "tests/support/planted_files.h"

using namespace engine;
using ::testing::HasSubstr;
using testsupport::Planted;
using testsupport::PlantedCase;
namespace fs = std::filesystem;

namespace {

class PreferenceFileTest : public testsupport::EngineTest {
  protected:
    testsupport::TempDir dir{"pl-prefs-file-"};
    fs::path file = dir.file("preferences.json");
    fs::path outside = dir.file("outside");

    void startOnFile() {
        EngineConfig c = testsupport::testConfig(log_);
        c.preferences =
            std::make_unique<BackgroundPreferenceWriter>(std::make_unique<FilePreferenceBackend>(file.string()));
        restartEngine(std::move(c));
    }
};

class PlantedPreferencesTest : public PreferenceFileTest, public testing::WithParamInterface<PlantedCase> {};

// Not read (no waiting on a FIFO, no reading a device for ever), said once,
// and left as it is: the session goes on in memory.
TEST_P(PlantedPreferencesTest, InThePlaceOfTheFileIsLeftAloneAndSaid) {
    if (!testsupport::plant(GetParam().what, file, outside)) GTEST_SKIP() << "cannot make one here";
    startOnFile();
    Prefs::setInt("level", 3);
    step(60);
    Prefs::save();
    EXPECT_EQ(Prefs::getInt("level"), 3);
    EXPECT_EQ(log().countContaining("could not be read (" + std::string("it is a")), 1);
    EXPECT_EQ(log().countContaining(GetParam().said), 1);
    EXPECT_TRUE(testsupport::stillAsPlanted(GetParam().what, file, outside));
}

INSTANTIATE_TEST_SUITE_P(Planted, PlantedPreferencesTest, testing::ValuesIn(testsupport::plantedCases()),
                         testsupport::plantedName);

TEST_F(PreferenceFileTest, ALinkToADeviceThatNeverEndsIsNotRead) {
    fs::create_symlink("/dev/zero", file);
    startOnFile();
    EXPECT_EQ(log().countContaining("it is a symbolic link"), 1);
    EXPECT_TRUE(fs::is_symlink(file));
}

// The name the store once wrote through, planted beside it as a link out.
TEST_F(PreferenceFileTest, ALinkPlantedAsTheTemporaryFileIsNeverWrittenThrough) {
    std::ofstream(outside) << testsupport::kOutsideText;
    fs::create_symlink(outside, dir.file("preferences.json.tmp"));
    startOnFile();
    Prefs::setInt("level", 4);
    Prefs::save();
    EXPECT_FALSE(Prefs::store().dirty());
    EXPECT_TRUE(log().texts(LogLevel::Error).empty());
    EXPECT_TRUE(fs::is_symlink(dir.file("preferences.json.tmp")));
    EXPECT_EQ(testsupport::textOf(outside), testsupport::kOutsideText);
    startOnFile();
    EXPECT_EQ(Prefs::getInt("level"), 4);
}

// Two games on one folder write the same file at once: each write replaces
// the file whole, and none of them fails because of the other.
TEST_F(PreferenceFileTest, TwoWritersOnOneFileNeverFailEachOther) {
    std::atomic<int> failures{0};
    auto game = [&](int who) {
        FilePreferenceBackend store(file.string());
        for (int i = 0; i < 60; ++i)
            if (!store.write("{\"writer\": " + std::to_string(who) + ", \"save\": " + std::to_string(i) + "}\n"))
                ++failures;
    };
    std::thread a(game, 1), b(game, 2);
    a.join();
    b.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_THAT(testsupport::textOf(file),
                testing::AnyOf("{\"writer\": 1, \"save\": 59}\n", "{\"writer\": 2, \"save\": 59}\n"));
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
    EXPECT_THAT(names, testing::ElementsAre("preferences.json")) << "no temporary file left";
}

TEST_F(PreferenceFileTest, TemporaryFilesOfARunKilledWhileWritingAreClearedAtTheNextStart) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    const fs::path stale = dir.file("preferences.json.tmp-" + std::to_string(child) + "-0000ab-3");
    std::ofstream(stale) << "{\"half\": ";
    fs::last_write_time(stale, fs::file_time_type::clock::now() - std::chrono::minutes(5));
    startOnFile();
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(log().texts(LogLevel::Error).empty());
}

}  // namespace
