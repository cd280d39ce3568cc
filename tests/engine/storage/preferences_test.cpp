/*
 * Runs the preference store over a real file and over small fake backends that fail, block or
 * count. Most tests start an engine on a chosen backend, change values through Prefs, let step()
 * or save() write them, then restart on the same file to see what survived. Damage falls into
 * groups with different outcomes: a file that makes no sense is set aside, a single bad entry
 * costs that entry alone, and a path that cannot be read at all is left untouched. The log is
 * shared by the engines of one test, so message counts run on across restarts unless cleared.
 */
#include <gmock/gmock.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <limits>
#include <mutex>
#include <sstream>

#include "engine/content/content_error.h"
#include "engine/storage/background_preference_writer.h"
#include "tests/support/engine_test.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class TempDir {
  public:
    TempDir() {
        // The name of a parameterised test holds a slash, so its folder is nested and the parent
        // has to be created with it.
        path_ = fs::temp_directory_path() / ("pl-prefs-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() { fs::remove_all(path_); }
    fs::path file(const std::string& name) const { return path_ / name; }
    std::vector<fs::path> entries() const {
        std::vector<fs::path> out;
        for (auto& e : fs::directory_iterator(path_)) out.push_back(e.path().filename());
        // A directory iterator gives no fixed order; sorting makes the result comparable.
        std::sort(out.begin(), out.end());
        return out;
    }

  private:
    fs::path path_;
};

// Gives an empty string for a missing file as well as for an empty one.
std::string readAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class PreferencesTest : public testsupport::EngineTest {
  protected:
    TempDir dir;
    // Each call makes a new backend on the same path, so two engines started this way share
    // nothing but the file. There is no background writer around it, so a write is complete when
    // step() or save() returns.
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
    // An int is not converted: the key holds 3, yet reading it as a float gives the default, -1.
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
    // One third has no finite decimal form, so the exact comparison after the restart fails if the
    // file holds too few digits.
    Prefs::setFloat("f", 1.0f / 3.0f);
    Prefs::setString("s", "quote \" and newline \n");
    step();  // written at the end of the frame
    EXPECT_FALSE(fs::exists(dir.file("prefs.json.tmp")));
    restartEngine(onFile());
    EXPECT_EQ(Prefs::getInt("PlayerPrebs_currentLevel"), 4);
    EXPECT_EQ(Prefs::getFloat("f"), 1.0f / 3.0f);
    EXPECT_EQ(Prefs::getString("s"), "quote \" and newline \n");
}

TEST_F(PreferencesTest, ChangesReachTheFileAtTheEndOfTheFrameAndAtExit) {
    restartEngine(onFile());
    Prefs::setInt("a", 1);
    // Setting a value changes memory; the file appears when the frame ends.
    EXPECT_FALSE(fs::exists(dir.file("prefs.json")));
    step();
    EXPECT_THAT(readAll(dir.file("prefs.json")), testing::HasSubstr("\"a\""));
    Prefs::setInt("b", 2);
    engine_.reset();  // exit without another frame
    EXPECT_THAT(readAll(dir.file("prefs.json")), testing::HasSubstr("\"b\""));
}

// Text that cannot be taken as a preference file as a whole; what becomes the test's name.
struct BadFile {
    const char* what;
    const char* text;
};

class UnreadablePreferencesTest : public PreferencesTest, public testing::WithParamInterface<BadFile> {};

TEST_P(UnreadablePreferencesTest, AreKeptAsideReportedOnceAndReplacedByAnEmptyStore) {
    { std::ofstream(dir.file("prefs.json")) << GetParam().text; }
    restartEngine(onFile());
    EXPECT_FALSE(Prefs::hasKey("a"));
    EXPECT_EQ(log().countContaining("could not be read"), 1);
    auto entries = dir.entries();
    // A single entry means the bad file was moved, not copied, and no new one is written before a
    // value changes. It has to be an ASSERT because entries[0] is read next.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_THAT(entries[0].string(), testing::StartsWith("prefs.json.unreadable-"));
    EXPECT_EQ(readAll(dir.file(entries[0].string())), GetParam().text);  // nothing is lost
    Prefs::setInt("a", 5);
    step();
    restartEngine(onFile());
    EXPECT_EQ(Prefs::getInt("a"), 5);
    // Still one, counted over both starts: the second engine read the replacement without
    // complaint.
    EXPECT_EQ(log().countContaining("could not be read"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnreadablePreferencesTest,
    testing::Values(
        BadFile{"truncated", R"({"format": "portlumen-preferences", "version": 1, "values": {"a": {"int": 1)"},
        BadFile{"garbled", "\x01\x02 not json at all"},
        BadFile{"wrong shape", R"({"format": "portlumen-preferences", "version": 1, "values": [1, 2]})"},
        BadFile{"foreign", R"({"hello": "world"})"},
        // Damage to the frame around the entries leaves nothing to trust.
        BadFile{"lost quote", R"({"format": "portlumen-preferences", "version": 1, "values": {"a: {"int": 1}}})"},
        BadFile{"lost bracket", R"({"format": "portlumen-preferences", "version": 1, "values": {"a": {"int": [1}}})"},
        BadFile{"damaged format",
                "{\"format\": \"portlumen-pre\xFF"
                "ferences\", \"version\": 1, \"values\": {}}"},
        BadFile{"damaged version", R"({"format": "portlumen-preferences", "version": NaN, "values": {}})"},
        BadFile{"trailing bytes",
                R"({"format": "portlumen-preferences", "version": 1, "values": {"a": {"int": NaN}}} x)"}),
    [](const auto& p) {
        // Test names may not contain spaces, so "lost quote" becomes "lost_quote".
        std::string n = p.param.what;
        std::replace(n.begin(), n.end(), ' ', '_');
        return n;
    });

// A backend whose writes fail until told otherwise.
class FlakyBackend final : public PreferenceBackend {
  public:
    bool failing = true;
    // Holds the last text accepted; empty for as long as no write has succeeded.
    std::optional<std::string> written;
    StoredText read() override { return StoredText::missing(); }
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
    // Taken before the move, because the engine owns the backend afterwards. It may be used until
    // that engine is gone.
    FlakyBackend* backend = flaky.get();
    EngineConfig c = testsupport::testConfig(log_);
    c.preferences = std::move(flaky);
    restartEngine(std::move(c));
    Prefs::setInt("level", 3);
    step(3);
    // The failure is said once although the value stays waiting through three frames.
    EXPECT_EQ(log().countContaining("could not be written"), 1);
    EXPECT_TRUE(Prefs::store().dirty());
    backend->failing = false;
    // Interval in seconds times 60 frames a second, plus one frame for the fraction the cast
    // drops. An interval of 0.5 s, say, would give 31 steps.
    step(static_cast<int>(PreferenceStore::kWriteInterval * 60) + 1);  // the next try
    // The optional is dereferenced next, so the test has to stop here if nothing was written.
    ASSERT_TRUE(backend->written);
    EXPECT_THAT(*backend->written, testing::HasSubstr("\"level\""));
    EXPECT_FALSE(Prefs::store().dirty());
}

// Writes wait at a gate until it is opened; thread-safe, for the writer's thread.
class GatedBackend final : public PreferenceBackend {
  public:
    // Guards open, failing and written, which the test's thread and the writer's thread both use.
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    bool failing = false;
    std::vector<std::string> written;

    void setOpen(bool o) {
        {
            std::lock_guard lock(mutex);
            open = o;
        }
        // Notifies after the lock is released, so a woken writer does not have to wait for it
        // again.
        changed.notify_all();
    }
    StoredText read() override { return StoredText::missing(); }
    bool write(const std::string& text) override {
        std::unique_lock lock(mutex);
        // Waiting releases the mutex, which lets setOpen() in. The condition is checked first, so
        // a write that comes after the gate was opened does not wait, and a spurious wake-up does
        // not let one through.
        changed.wait(lock, [&] { return open; });
        if (failing) return false;
        written.push_back(text);
        return true;
    }
    std::string setAside() override { return "nowhere"; }
    std::string describe() const override { return "gated"; }
};

class BackgroundWriterTest : public PreferencesTest {
  protected:
    // The base fixture has already been constructed, so this replaces its engine with one that
    // writes through the gate on another thread.
    BackgroundWriterTest() {
        auto owned = std::make_unique<GatedBackend>();
        gated = owned.get();
        EngineConfig c = testsupport::testConfig(log_);
        c.preferences = std::make_unique<BackgroundPreferenceWriter>(std::move(owned));
        restartEngine(std::move(c));
    }
    ~BackgroundWriterTest() override {
        // The order matters: a closed gate would block the closing save, and gated points into the
        // engine, so it cannot be used after the reset.
        gated->setOpen(true);  // the engine's last save must get through
        engine_.reset();
    }
    // Not owned; it belongs to the writer inside the engine's store.
    GatedBackend* gated;
};

TEST_F(BackgroundWriterTest, TheFrameDoesNotWaitForTheDiskButSaveDoes) {
    Prefs::setInt("level", 1);
    step();  // the write is stuck at the gate, and the frame is over all the same
    Prefs::setInt("level", 2);
    step(static_cast<int>(PreferenceStore::kWriteInterval * 60) + 1);
    Prefs::setInt("level", 3);
    gated->setOpen(true);
    Prefs::save();
    // Locked after save() has returned. Held any earlier, the lock would keep the writer out of
    // write() while save() waits for it.
    std::lock_guard lock(gated->mutex);
    ASSERT_FALSE(gated->written.empty());
    // Three values were set, so there can be three texts, or fewer when a later value overtakes
    // one that was still waiting. Just the last text is certain to hold 3.
    EXPECT_LE(gated->written.size(), 3u) << "one write a turn at most";
    EXPECT_THAT(gated->written.back(), testing::HasSubstr("\"int\": 3"));
    EXPECT_FALSE(Prefs::store().dirty());
}

TEST_F(BackgroundWriterTest, AWriteThatFailedInTheBackgroundIsReportedOnceAndTriedAgain) {
    // Set before the gate opens: setOpen() takes the mutex, so a write that gets past the gate
    // also sees failing.
    gated->failing = true;
    gated->setOpen(true);
    Prefs::setInt("level", 4);
    step();
    // Waits for the background write to end, so the next frame is sure to find its result and the
    // test does not depend on timing.
    Prefs::store().backend().finishWrites();
    step();  // the frame loop learns of the failure
    EXPECT_EQ(log().countContaining("could not be written to gated"), 1);
    EXPECT_TRUE(Prefs::store().dirty());
    step(static_cast<int>(PreferenceStore::kWriteInterval * 60) + 1);  // fails again, said no more
    Prefs::store().backend().finishWrites();
    EXPECT_EQ(log().countContaining("could not be written to gated"), 1);
    {
        // The writer's thread may be using the backend by now, hence the lock. The block ends
        // before save(), whose write needs the same mutex.
        std::lock_guard lock(gated->mutex);
        gated->failing = false;
    }
    Prefs::save();
    EXPECT_FALSE(Prefs::store().dirty());
    std::lock_guard lock(gated->mutex);
    ASSERT_FALSE(gated->written.empty());
    EXPECT_THAT(gated->written.back(), testing::HasSubstr("\"int\": 4"));
}

TEST(MemoryPreferences, TwoStoresOnOneSharedTextSeeEachOthersSaves) {
    auto shared = std::make_shared<MemoryPreferenceBackend::Shared>();
    {
        // Nothing calls save(): the value has to be in the shared text by the time this store is
        // destroyed at the end of the block.
        PreferenceStore a(std::make_unique<MemoryPreferenceBackend>(shared));
        a.setInt("k", 9);
    }
    PreferenceStore b(std::make_unique<MemoryPreferenceBackend>(shared));
    EXPECT_EQ(b.getInt("k"), 9);
}

// Pastes both arguments in as raw text, so a test can plant broken JSON or a version of another
// type. The values "a": {"int": 1} give a document ending in "version": 1, "values": {"a": {"int":
// 1}}}.
std::string storeWith(const std::string& values, const std::string& version = "1") {
    return R"({"format": "portlumen-preferences", "version": )" + version + R"(, "values": {)" + values + "}}";
}

// An entry that is valid JSON but does not hold a usable value.
struct BadEntry {
    const char* what;
    const char* entry;
};

class BadEntryTest : public PreferencesTest, public testing::WithParamInterface<BadEntry> {};

TEST_P(BadEntryTest, IsSkippedWithOneWarningNamingItAndTheRestIsKept) {
    // The bad entry stands between two good ones, so reading has to carry on past it to find the
    // name.
    std::string text = storeWith(R"("level": {"int": 4}, "bad": )" + std::string(GetParam().entry) +
                                 R"(, "name": {"string": "Mira"})");
    std::ofstream(dir.file("prefs.json")) << text;
    restartEngine(onFile());
    EXPECT_EQ(Prefs::getInt("level"), 4);
    EXPECT_EQ(Prefs::getString("name"), "Mira");
    EXPECT_EQ(Prefs::getInt("bad", -7), -7);
    EXPECT_EQ(log().countContaining("the entry 'bad' cannot be read"), 1);
    EXPECT_EQ(dir.entries().size(), 1u);  // nothing set aside
    Prefs::setInt("level", 5);
    Prefs::save();
    restartEngine(onFile());  // what could not be read is still there, unchanged
    EXPECT_EQ(Prefs::getInt("level"), 5);
    // Compares parsed values, since a save may lay the text out differently. The entry was refused
    // as a value but still has to survive the save of another key.
    EXPECT_EQ(Json::parse(readAll(dir.file("prefs.json")))["values"]["bad"], Json::parse(GetParam().entry));
}

// 9999999999 is above 2147483647, the largest 32-bit int; 18446744073709551615 is 2^64 - 1, beyond
// the signed 64-bit range; 1e300 is beyond the largest float, about 3.4e38. They must be refused,
// not wrapped or rounded.
INSTANTIATE_TEST_SUITE_P(Entries, BadEntryTest,
                         testing::Values(BadEntry{"TextForAnInt", R"({"int": "x"})"},
                                         BadEntry{"BeyondThirtyTwoBits", R"({"int": 9999999999})"},
                                         BadEntry{"BeyondSixtyFourBits", R"({"int": 18446744073709551615})"},
                                         BadEntry{"FloatTooBigForAFloat", R"({"float": 1e300})"},
                                         BadEntry{"NullFloat", R"({"float": null})"},
                                         BadEntry{"TwoKinds", R"({"int": 1, "float": 2})"},
                                         BadEntry{"NotAnObject", "[1]"}),
                         [](const auto& p) { return std::string(p.param.what); });

// Entries that are not JSON at all: the file as a whole cannot be parsed,
// but only the damaged entry is lost.
struct DamagedEntry {
    const char* what;
    // A std::string because some cases contain a NUL byte, where a plain C string would end.
    std::string member;  // "key": value, as the file holds it
    // Bytes that cannot be shown are escaped here, so a name with the byte FF in it is expected as
    // b\xFFd.
    const char* named;   // as the warning names the entry
};

template <std::size_t N>
std::string withNul(const char (&text)[N]) {
    // N counts the literal's closing NUL, so N - 1 drops that one and keeps those inside. For
    // "a\0b" N is 4 and the result has three characters; building from the pointer alone would
    // stop after "a".
    return std::string(text, N - 1);
}

class DamagedEntryTest : public PreferencesTest, public testing::WithParamInterface<DamagedEntry> {};

TEST_P(DamagedEntryTest, IsLeftOutAloneWithOneWarningNamingItAndTheRestIsKept) {
    std::string text =
        storeWith("\n\"level\": {\"int\": 4},\n" + GetParam().member + ",\n\"name\": {\"string\": \"Mira\"}");
    // Binary mode keeps the damaged bytes and line breaks exactly as given.
    std::ofstream(dir.file("prefs.json"), std::ios::binary) << text;
    restartEngine(onFile());
    EXPECT_EQ(Prefs::getInt("level"), 4);
    EXPECT_EQ(Prefs::getString("name"), "Mira");
    EXPECT_EQ(Prefs::getFloat("bad", -7.0f), -7.0f);
    EXPECT_EQ(log().countContaining("the entry '" + std::string(GetParam().named) + "' cannot be read"), 1)
        << testing::PrintToString(log().texts());
    EXPECT_EQ(log().countContaining(", line 3)"), 1);
    EXPECT_EQ(log().countContaining("it is left out"), 1);
    // This is the wording used when the whole file is given up, as opposed to "cannot be read" for
    // one entry.
    EXPECT_EQ(log().countContaining("could not be read"), 0);
    EXPECT_EQ(dir.entries().size(), 1u);  // nothing set aside
    Prefs::setInt("level", 5);
    Prefs::save();
    // Cleared so that the last check sees the second start alone. Unlike an entry that is valid
    // JSON, a damaged one is not written back, so no warning may return.
    log().clear();
    restartEngine(onFile());  // written without it: read whole again
    EXPECT_EQ(Prefs::getInt("level"), 5);
    EXPECT_EQ(Prefs::getString("name"), "Mira");
    EXPECT_TRUE(log().texts(LogLevel::Warning).empty()) << testing::PrintToString(log().texts());
}

// The literal with the FF byte is split because a hex escape takes in every hex digit after it,
// and the d that follows is one. In TextNotUtf8, C3 opens a two-byte character, but the bracket
// after it cannot complete it.
INSTANTIATE_TEST_SUITE_P(Entries, DamagedEntryTest,
                         testing::Values(DamagedEntry{"NaN", R"("bad": {"float": NaN})", "bad"},
                                         DamagedEntry{"Infinity", R"("bad": {"float": -Infinity})", "bad"},
                                         DamagedEntry{"TextNotUtf8", "\"bad\": {\"string\": \"caf\xC3(\"}", "bad"},
                                         DamagedEntry{"RawNul", withNul("\"bad\": {\"string\": \"a\0b\"}"), "bad"},
                                         DamagedEntry{"RawLineBreak", "\"bad\": {\"string\": \"one\ntwo\"}", "bad"},
                                         DamagedEntry{"BadEscape", R"("bad": {"string": "\q"})", "bad"},
                                         DamagedEntry{"Unquoted", R"("bad": {int: 3})", "bad"},
                                         DamagedEntry{"Missing", R"("bad": )", "bad"},
                                         DamagedEntry{"NameNotUtf8",
                                                      "\"b\xFF"
                                                      "d\": {\"int\": 3}",
                                                      "b\\xFFd"},
                                         DamagedEntry{"NameWithNul", withNul("\"b\0d\": {\"int\": 3}"), "b\\x00d"}),
                         [](const auto& p) { return std::string(p.param.what); });

TEST_F(PreferencesTest, AStoreDamagedAllThroughNamesTwentyEntriesAndCountsTheRest) {
    std::string values = R"("level": {"int": 4})";
    // Fifty damaged entries, v0 to v49, follow one good one: 20 are named one by one and the other
    // 30 are summed up in a single message.
    for (int i = 0; i < 50; ++i) values += ",\n\"v" + std::to_string(i) + "\": {\"float\": NaN}";
    std::ofstream(dir.file("prefs.json")) << storeWith(values);
    restartEngine(onFile());
    EXPECT_EQ(Prefs::getInt("level"), 4);
    EXPECT_EQ(log().countContaining("cannot be read (syntax error"), 20);
    EXPECT_EQ(log().countContaining("30 more entries cannot be read"), 1);
}

TEST_F(PreferencesTest, AnEntryOfALaterVersionsKindIsKeptAndWrittenBackUnchanged) {
    // The file claims version 3, so a kind this store does not know counts as newer data and not
    // as damage: the key exists and no warning is given.
    std::ofstream(dir.file("prefs.json")) << storeWith(R"("level": {"int": 2}, "skin": {"colour": [1, 0.5, 0]})", "3");
    restartEngine(onFile());
    EXPECT_EQ(Prefs::getInt("level"), 2);
    EXPECT_TRUE(Prefs::hasKey("skin"));
    EXPECT_TRUE(log().texts(LogLevel::Warning).empty());
    Prefs::setInt("level", 3);
    Prefs::save();
    auto doc = Json::parse(readAll(dir.file("prefs.json")));
    EXPECT_EQ(doc["values"]["skin"], Json::parse(R"({"colour": [1, 0.5, 0]})"));
    EXPECT_EQ(doc["values"]["level"]["int"], 3);
    EXPECT_EQ(doc["version"], 3);  // still marked as the newer game's
}

TEST_F(PreferencesTest, AVersionThatIsNotANumberIsSaidAndTheValuesAreRead) {
    // The inner quotes make the version a JSON string. That draws a message but does not cost the
    // values.
    std::ofstream(dir.file("prefs.json")) << storeWith(R"("level": {"int": 2})", "\"one\"");
    restartEngine(onFile());
    EXPECT_EQ(Prefs::getInt("level"), 2);
    EXPECT_EQ(log().countContaining("/version: expected 1"), 1);
}

TEST_F(PreferencesTest, ANonFiniteFloatIsRefusedAndTheOldValueStays) {
    restartEngine(onFile());
    Prefs::setFloat("volume", 0.5f);
    // JSON has no way to write NaN or infinity, so these are refused when set. Each of the three
    // attempts is reported, unlike write failures, which are said once.
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity()})
        Prefs::setFloat("volume", bad);
    EXPECT_EQ(Prefs::getFloat("volume"), 0.5f);
    EXPECT_EQ(log().countContaining("cannot be stored"), 3);
    Prefs::save();
    restartEngine(onFile());
    EXPECT_EQ(Prefs::getFloat("volume"), 0.5f);
    EXPECT_TRUE(log().texts(LogLevel::Warning).empty());
}

TEST_F(PreferencesTest, AStoreThatCannotBeReadIsLeftAloneAndSaidOnce) {
    // A folder where the file should be: it exists, but reading it fails.
    fs::create_directories(dir.file("prefs.json"));
    // The file inside would be lost if the store removed or replaced the folder, so its text is
    // checked at the end.
    std::ofstream(dir.file("prefs.json") / "inside") << "progress";
    restartEngine(onFile());
    Prefs::setInt("level", 1);  // the session goes on in memory
    step(60);
    Prefs::save();
    EXPECT_EQ(Prefs::getInt("level"), 1);
    EXPECT_EQ(log().countContaining("could not be read"), 1);
    // No write is even tried: what could not be read may still hold progress, so the store does
    // not replace it, through sixty frames or an explicit save.
    EXPECT_EQ(log().countContaining("could not be written"), 0);
    EXPECT_TRUE(fs::is_directory(dir.file("prefs.json")));
    EXPECT_EQ(readAll(dir.file("prefs.json") / "inside"), "progress");
    EXPECT_EQ(dir.entries().size(), 1u);
}

// Counts writes, to see how often the frame loop writes.
class CountingBackend final : public PreferenceBackend {
  public:
    // Points to a counter in the test, as the engine owns the backend. The counter has to stay
    // alive for as long as writes can still come.
    int* writes;
    explicit CountingBackend(int* w) : writes(w) {}
    StoredText read() override { return StoredText::missing(); }
    bool write(const std::string&) override {
        ++*writes;
        return true;
    }
    std::string setAside() override { return "nowhere"; }
    std::string describe() const override { return "counting"; }
};

TEST_F(PreferencesTest, PausingTheAppAndChangingTheSceneWriteWhatWaits) {
    int writes = 0;
    EngineConfig c = testsupport::testConfig(log_);
    c.preferences = std::make_unique<CountingBackend>(&writes);
    restartEngine(std::move(c));
    Prefs::setInt("a", 1);
    step();  // the first change goes at once
    Prefs::setInt("a", 2);
    step();
    // Shows that step() did not write the second change, so the write that follows must come from
    // the pause.
    ASSERT_TRUE(Prefs::store().dirty());  // waits for its turn
    engine().setApplicationPaused(true);
    EXPECT_FALSE(Prefs::store().dirty());
    engine().setApplicationPaused(false);
    Prefs::setInt("a", 3);
    step();
    ASSERT_TRUE(Prefs::store().dirty());
    engine().notifySceneChanged();
    EXPECT_FALSE(Prefs::store().dirty());
    // One write for the first frame, one for the pause and one for the scene change.
    EXPECT_EQ(writes, 3);
}

TEST_F(PreferencesTest, AValueChangedEveryFrameIsWrittenAtMostEveryWriteInterval) {
    int writes = 0;
    EngineConfig c = testsupport::testConfig(log_);
    c.preferences = std::make_unique<CountingBackend>(&writes);
    restartEngine(std::move(c));
    for (int i = 0; i < 600; ++i) {  // ten seconds at 60 Hz
        Prefs::setInt("frame", i);
        step();
    }
    // Ten seconds divided by the interval; an interval of 0.5 s, say, would give 20 and allow 19
    // to 21. The margin of one covers the first change, written at once, and a last turn that
    // falls just outside the loop.
    int expected = static_cast<int>(10 / PreferenceStore::kWriteInterval);
    EXPECT_GE(writes, expected - 1);
    EXPECT_LE(writes, expected + 1);
    EXPECT_EQ(writes > 0 && Prefs::store().dirty(), true);  // the last change waits for its turn
    Prefs::setInt("frame", -1);
    Prefs::save();  // and save() writes at once
    EXPECT_FALSE(Prefs::store().dirty());
}

}  // namespace
