/*
 * Checks that preferences keep their kinds, reach their backend at the right moments and survive
 * bad files and failed writes. Most tests restart the fixture's engine with a chosen backend, set
 * values through Prefs, and step a frame to trigger the write. A second restart on the same path
 * then shows what was really stored. The file tests work in a temporary directory, while the last
 * two swap in a failing backend and an in-memory one.
 */
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/engine_test.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class TempDir {
public:
    TempDir() {
        // The process id and test name keep test processes that run side by side apart. A
        // parameterized test's name contains a slash, so the path can be two levels deep and needs
        // create_directories.
        path_ = fs::temp_directory_path() /
                ("pl-prefs-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A directory left by an earlier process with the same id would otherwise bring old files
        // into the test.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() { fs::remove_all(path_); }
    fs::path file(const std::string& name) const { return path_ / name; }
    std::vector<fs::path> entries() const {
        std::vector<fs::path> out;
        for (auto& e : fs::directory_iterator(path_)) out.push_back(e.path().filename());
        // Directory iteration has no fixed order, so the names are sorted to make results
        // repeatable.
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    fs::path path_;
};

std::string readAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class PreferencesTest : public testsupport::EngineTest {
protected:
    TempDir dir;
    // Each call makes a new backend on the same path, so an engine restarted with it has to get
    // its values from the file.
    EngineConfig onFile() {
        EngineConfig c = testsupport::testConfig(log_);
        c.preferences = std::make_unique<FilePreferenceBackend>(dir.file("prefs.json").string());
        return c;
    }
};

TEST_F(PreferencesTest, KeysHoldOneKindAndReadOtherKindsAsTheDefault) {
    PreferenceStore& p = engine().preferences();
    EXPECT_EQ(p.getInt("level"), 0);
    EXPECT_EQ(p.getInt("level", 7), 7);
    p.setInt("level", 3);
    p.setFloat("volume", 0.25f);
    p.setString("name", "Mira");
    EXPECT_EQ(p.getInt("level"), 3);
    // level holds an int, so reading it as a float gives the passed default instead of a converted
    // 3.
    EXPECT_EQ(p.getFloat("level", -1.0f), -1.0f);
    EXPECT_EQ(p.getString("volume", "none"), "none");
    EXPECT_EQ(p.getFloat("volume"), 0.25f);
    EXPECT_EQ(p.getString("name"), "Mira");
    p.setString("level", "three");  // a key changes kind when written as another
    EXPECT_EQ(p.getInt("level", -1), -1);
    p.deleteKey("name");
    EXPECT_FALSE(p.hasKey("name"));
    EXPECT_TRUE(p.hasKey("volume"));
    p.deleteAll();
    EXPECT_FALSE(p.hasKey("volume"));
}

TEST_F(PreferencesTest, PersistAcrossTwoEnginesOnOneFile) {
    restartEngine(onFile());
    Prefs::setInt("PlayerPrebs_currentLevel", 4);
    // One third has no exact decimal form; the exact comparison after the restart requires the
    // file to hold enough digits to restore the same float.
    Prefs::setFloat("f", 1.0f / 3.0f);
    Prefs::setString("s", "quote \" and newline \n");
    step();  // written at the end of the frame
    // A finished write leaves no temporary file beside the real one.
    EXPECT_FALSE(fs::exists(dir.file("prefs.json.tmp")));
    restartEngine(onFile());
    EXPECT_EQ(Prefs::getInt("PlayerPrebs_currentLevel"), 4);
    EXPECT_EQ(Prefs::getFloat("f"), 1.0f / 3.0f);
    EXPECT_EQ(Prefs::getString("s"), "quote \" and newline \n");
}

TEST_F(PreferencesTest, ChangesReachTheFileAtTheEndOfTheFrameAndAtExit) {
    restartEngine(onFile());
    Prefs::setInt("a", 1);
    // Setting a value changes memory; the file does not exist until the frame ends.
    EXPECT_FALSE(fs::exists(dir.file("prefs.json")));
    step();
    EXPECT_THAT(readAll(dir.file("prefs.json")), testing::HasSubstr("\"a\""));
    Prefs::setInt("b", 2);
    // Destroying the engine must write what is still pending, since no frame end follows the
    // change to b.
    engine_.reset();  // exit without another frame
    EXPECT_THAT(readAll(dir.file("prefs.json")), testing::HasSubstr("\"b\""));
}

struct BadFile {
    const char* what;
    const char* text;
};

class UnreadablePreferencesTest : public PreferencesTest, public testing::WithParamInterface<BadFile> {};

TEST_P(UnreadablePreferencesTest, AreKeptAsideReportedOnceAndReplacedByAnEmptyStore) {
    {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the engine opens the file.
        std::ofstream(dir.file("prefs.json")) << GetParam().text;
    }
    restartEngine(onFile());
    EXPECT_FALSE(Prefs::hasKey("a"));
    EXPECT_EQ(log().countContaining("could not be read"), 1);
    auto entries = dir.entries();
    // A single entry means that the bad file was renamed, not copied, and that no new prefs.json
    // exists before something is set.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_THAT(entries[0].string(), testing::StartsWith("prefs.json.unreadable-"));
    EXPECT_EQ(readAll(dir.file(entries[0].string())), GetParam().text);  // nothing is lost
    Prefs::setInt("a", 5);
    step();
    restartEngine(onFile());
    EXPECT_EQ(Prefs::getInt("a"), 5);
    // The count is still 1, so the newly written file was read without another complaint.
    EXPECT_EQ(log().countContaining("could not be read"), 1);
}

// The cases go from broken syntax to valid JSON with unsuitable content. In "too big" the number
// 9999999999 is above 2147483647, the largest 32-bit int, and must be refused rather than cut
// down.
INSTANTIATE_TEST_SUITE_P(
    Files, UnreadablePreferencesTest,
    testing::Values(BadFile{"truncated", R"({"format": "portlumen-preferences", "version": 1, "values": {"a": {"int": 1)"},
                    BadFile{"garbled", "\x01\x02 not json at all"},
                    BadFile{"wrong shape", R"({"format": "portlumen-preferences", "version": 1, "values": [1, 2]})"},
                    BadFile{"wrong kind", R"({"format": "portlumen-preferences", "version": 1, "values": {"a": {"int": "x"}}})"},
                    BadFile{"too big", R"({"format": "portlumen-preferences", "version": 1, "values": {"a": {"int": 9999999999}}})"},
                    BadFile{"foreign", R"({"hello": "world"})"}),
    [](const auto& p) {
        // googletest accepts letters, digits and underscores in these names, so "wrong shape"
        // becomes wrong_shape.
        std::string n = p.param.what;
        std::replace(n.begin(), n.end(), ' ', '_');
        return n;
    });

// A backend whose writes fail until told otherwise.
class FlakyBackend final : public PreferenceBackend {
public:
    bool failing = true;
    // Holds the text of the latest successful write and stays empty until there is one.
    std::optional<std::string> written;
    std::optional<std::string> read() override { return std::nullopt; }
    bool write(const std::string& text) override {
        if (failing) return false;
        written = text;
        return true;
    }
    std::string setAside() override { return "nowhere"; }
    std::string describe() const override { return "flaky"; }
};

TEST_F(PreferencesTest, AFailedWriteIsRetriedUntilItSucceedsAndReportedOnce) {
    auto flaky = std::make_unique<FlakyBackend>();
    // The pointer is taken before ownership moves into the config, and is valid as long as the
    // engine keeps the backend.
    FlakyBackend* backend = flaky.get();
    EngineConfig c = testsupport::testConfig(log_);
    c.preferences = std::move(flaky);
    restartEngine(std::move(c));
    Prefs::setInt("level", 3);
    // Three frames end with a failing backend, yet one line is logged and the store stays dirty,
    // which is what makes a later frame try again.
    step(3);
    EXPECT_EQ(log().countContaining("could not be written"), 1);
    EXPECT_TRUE(Prefs::store().dirty());
    backend->failing = false;
    // No value is set again here; the pending change alone must cause this write.
    step();
    ASSERT_TRUE(backend->written);
    EXPECT_THAT(*backend->written, testing::HasSubstr("\"level\""));
    EXPECT_FALSE(Prefs::store().dirty());
}

TEST(MemoryPreferences, TwoStoresOnOneSharedTextSeeEachOthersSaves) {
    auto shared = std::make_shared<MemoryPreferenceBackend::Shared>();
    {
        // The inner block ends the life of a, which has to save its value into the shared text
        // before b is created.
        PreferenceStore a(std::make_unique<MemoryPreferenceBackend>(shared));
        a.setInt("k", 9);
    }
    PreferenceStore b(std::make_unique<MemoryPreferenceBackend>(shared));
    EXPECT_EQ(b.getInt("k"), 9);
}

}  // namespace
