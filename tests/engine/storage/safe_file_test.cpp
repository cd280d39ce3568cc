/*
 * Runs the storage calls against real files in a temporary folder and compares what they report
 * with what then lies on disk. The parameterised tests plant one unsuitable thing per case at a
 * target path, then demand that replacing, writing in place and reading each refuse it with the
 * case's message and leave it untouched. The remaining tests use ordinary files, links, stale
 * temporaries and a file size limit. Listing the folder afterwards is the usual last step, since a
 * temporary file left behind shows up only there.
 */
#include "engine/storage/safe_file.h"

#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/storage/file_replacement.h"
#include "engine/storage/output_file.h"
#include "tests/engine/services/temp_dir.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/planted_files.h"

using namespace engine;
using ::testing::HasSubstr;
using testsupport::Planted;
using testsupport::PlantedCase;
namespace fs = std::filesystem;

namespace {

// Sorted because a directory iterator gives no fixed order, while the callers compare the list
// exactly.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Every way the game writes or reads a file back, each given something that
// is not a plain file of its own.
class PlantedFileTest : public testing::TestWithParam<PlantedCase> {
  protected:
    // Must stay declared before the two paths: members are initialised in declaration order, and
    // both paths are built from it.
    testsupport::TempDir dir{"pl-safe-"};
    fs::path target = dir.file("data") / "file";
    // Lies in the parent of the target's folder, so it never counts as something left beside the
    // target.
    fs::path outside = dir.file("outside");

    void SetUp() override {
        fs::create_directories(target.parent_path());
        // A skip raised in SetUp also keeps the test body from running, so a system that cannot
        // make this kind of thing does not count as a failure.
        if (!testsupport::plant(GetParam().what, target, outside)) GTEST_SKIP() << "cannot make one here";
    }
    void expectLeftAlone() {
        EXPECT_TRUE(testsupport::stillAsPlanted(GetParam().what, target, outside));
        EXPECT_THAT(namesIn(target.parent_path()), testing::ElementsAre("file")) << "nothing left beside it";
    }
};

TEST_P(PlantedFileTest, IsNotReplaced) {
    std::string error;
    EXPECT_FALSE(replaceFile(target.string(), "new text", true, error));
    EXPECT_THAT(error, HasSubstr(GetParam().said));
    expectLeftAlone();
}

TEST_P(PlantedFileTest, IsNotWrittenWhereItLies) {
    // Both modes meet the same planted thing, so the second turn also depends on the first having
    // left it alone.
    for (bool append : {false, true}) {
        SCOPED_TRACE(append ? "append" : "replace");
        std::string error;
        const int fd = openForWriting(target.string(), append, error);
        EXPECT_EQ(fd, -1);
        // EXPECT_EQ does not stop the test, so a descriptor opened against expectation is still
        // closed here.
        if (fd >= 0) ::close(fd);
        EXPECT_THAT(error, HasSubstr(GetParam().said));
        OutputFile out;
        EXPECT_FALSE(out.open(target.string(), append ? OutputFile::Mode::Append : OutputFile::Mode::Replace));
        EXPECT_THAT(out.error(), HasSubstr(GetParam().said));
    }
    expectLeftAlone();
}

TEST_P(PlantedFileTest, IsNotReadAndNeverWaitedOn) {
    // Nothing here sets a time limit: a read that waited on the planted thing would hang the test
    // rather than fail it.
    FileRead read = readRegularFile(target.string(), 1 << 20);
    EXPECT_EQ(read.state, FileRead::State::Refused);
    EXPECT_THAT(read.error, HasSubstr(GetParam().said));
    EXPECT_TRUE(read.bytes.empty());
    std::string error;
    EXPECT_EQ(openForReading(target.string(), error), -1);
    EXPECT_THAT(error, HasSubstr(GetParam().said));
    expectLeftAlone();
}

INSTANTIATE_TEST_SUITE_P(Planted, PlantedFileTest, testing::ValuesIn(testsupport::plantedCases()),
                         testsupport::plantedName);

class SafeFileTest : public testing::Test {
  protected:
    testsupport::TempDir dir{"pl-safe-"};
};

TEST_F(SafeFileTest, AFileReplacedReadsBackWholeAndLeavesNothingBeside) {
    const std::string file = dir.file("store.json").string();
    std::string error;
    // No file exists yet, so this call creates it; the next one replaces a file that is there.
    ASSERT_TRUE(replaceFile(file, "first", true, error)) << error;
    ASSERT_TRUE(replaceFile(file, "second, longer", false, error)) << error;
    FileRead read = readRegularFile(file, 100);
    EXPECT_EQ(read.state, FileRead::State::Found);
    EXPECT_EQ(read.bytes, "second, longer");
    EXPECT_THAT(namesIn(dir.path()), testing::ElementsAre("store.json"));
    // A file that does not exist is reported as Missing, apart from Refused, so a caller can tell
    // a first run from a file it must not read.
    EXPECT_EQ(readRegularFile(dir.file("none").string(), 100).state, FileRead::State::Missing);
}

TEST_F(SafeFileTest, AReadStopsAtItsLimitAndSaysSo) {
    const std::string file = dir.file("big").string();
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is read.
    std::ofstream(file) << std::string(1000, 'x');
    // The limit is inclusive: 1000 bytes pass a limit of 1000, while a limit of 999 refuses the
    // file instead of returning its first 999 bytes.
    EXPECT_EQ(readRegularFile(file, 1000).bytes.size(), 1000u);
    FileRead over = readRegularFile(file, 999);
    EXPECT_EQ(over.state, FileRead::State::Refused);
    EXPECT_THAT(over.error, HasSubstr("larger than 999 bytes"));
    // A device that never ends, named on purpose and followed there.
    FileRead zero = readRegularFile("/dev/zero", 1 << 20, true);
    EXPECT_EQ(zero.state, FileRead::State::Refused);
    EXPECT_THAT(zero.error, HasSubstr("device"));
}

TEST_F(SafeFileTest, ALinkToAFileIsFollowedOnlyWhenAskedFor) {
    std::ofstream(dir.file("real")) << "recorded";
    fs::create_symlink(dir.file("real"), dir.file("named"));
    // Same link and same limit in both reads; only the third argument differs, and without it a
    // link is refused.
    EXPECT_EQ(readRegularFile(dir.file("named").string(), 100, true).bytes, "recorded");
    EXPECT_EQ(readRegularFile(dir.file("named").string(), 100).state, FileRead::State::Refused);
}

TEST_F(SafeFileTest, AFileWithOtherNamesIsNotWrittenWhereItLies) {
    std::ofstream(dir.file("elsewhere")) << testsupport::kOutsideText;
    // Both names now stand for one file, so text written in place through the second would appear
    // under the first.
    fs::create_hard_link(dir.file("elsewhere"), dir.file("trace.jsonl"));
    std::string error;
    EXPECT_EQ(openForWriting(dir.file("trace.jsonl").string(), false, error), -1);
    EXPECT_THAT(error, HasSubstr("hard links"));
    EXPECT_EQ(testsupport::textOf(dir.file("elsewhere")), testsupport::kOutsideText);
    // Replaced by a rename, only the name changes: the other one keeps its text.
    ASSERT_TRUE(replaceFile(dir.file("trace.jsonl").string(), "new", false, error)) << error;
    EXPECT_EQ(testsupport::textOf(dir.file("elsewhere")), testsupport::kOutsideText);
}

TEST_F(SafeFileTest, ReplacementsUnderWayAtOnceEachHaveTheirOwnFile) {
    const std::string file = dir.file("shared.px").string();
    FileReplacement a, b;
    ASSERT_TRUE(a.begin(file));
    ASSERT_TRUE(b.begin(file));
    // With a shared temporary file the two writes below would mix or overwrite each other.
    EXPECT_NE(a.temporary(), b.temporary());
    ASSERT_TRUE(a.write("from a"));
    ASSERT_TRUE(b.write("from b"));
    EXPECT_TRUE(a.commit(false)) << a.error();
    EXPECT_TRUE(b.commit(false)) << b.error();
    // The last commit wins: a's text was in place until b's replaced it.
    EXPECT_EQ(testsupport::textOf(file), "from b");
    FileReplacement dropped;
    ASSERT_TRUE(dropped.begin(file));
    dropped.write("never kept");
    dropped.abandon();
    EXPECT_EQ(testsupport::textOf(file), "from b");
    EXPECT_THAT(namesIn(dir.path()), testing::ElementsAre("shared.px"));
}

TEST_F(SafeFileTest, StaleTemporaryFilesOfEndedRunsGoAndThoseOfLiveOnesStay) {
    // The child exists only to supply a process id that was in use and has ended. It leaves by
    // _exit so that it runs none of the test program's exit handlers.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);  // ended and reaped: its id names no process
    const std::string ended = "preferences.json.tmp-" + std::to_string(child) + "-00abcd-0";
    // The parent process is still running during the test, so its id stands for another live run.
    const std::string live = "preferences.json.tmp-" + std::to_string(::getppid()) + "-00abcd-0";
    const std::string own = "preferences.json.tmp-" + std::to_string(::getpid()) + "-00abcd-0";
    // Carries the ended id too, but keeps a fresh modification time: an ended owner alone is not
    // enough for removal.
    const std::string justNow = "preferences.json.tmp-" + std::to_string(child) + "-00abcd-1";
    for (const std::string& name :
         {ended, live, own, justNow, std::string("notes.tmp"), std::string("preferences.json")}) {
        // The write must come before the time is set back, since writing would make the file new
        // again.
        std::ofstream(dir.file(name)) << "x";
        if (name != justNow)
            fs::last_write_time(dir.file(name), fs::file_time_type::clock::now() - std::chrono::minutes(5));
    }
    removeStaleTemporaries(dir.path().string());
    auto names = namesIn(dir.path());
    EXPECT_THAT(names, testing::Not(testing::Contains(ended)));
    EXPECT_THAT(names,
                testing::IsSupersetOf({live, own, justNow, std::string("notes.tmp"), std::string("preferences.json")}));
}

TEST_F(SafeFileTest, AnOutputFileKeepsItsFirstWriteErrorAndSaysItAtClose) {
    OutputFile out;
    ASSERT_TRUE(out.open(dir.file("trace.jsonl").string(), OutputFile::Mode::Replace));
    {
        // The lines below come to 11,490 bytes, so the limit of 4096 is reached partway through.
        // The block ends the limit before the checks run.
        testsupport::FileSizeLimit full(4096);
        for (int i = 0; i < 200; ++i)
            out.print("{\"frame\":%d,\"event\":\"bubble\",\"text\":\"a line of a trace\"}\n", i);
        // Closed while the limit still holds, so that text not yet written out meets it as well.
        out.close();
    }
    EXPECT_TRUE(out.failed());
    EXPECT_THAT(out.error(), HasSubstr("too large"));
    EXPECT_FALSE(out.close()) << "a failure stays said";
    EXPECT_LE(fs::file_size(dir.file("trace.jsonl")), 4096u);
}

TEST_F(SafeFileTest, AReplacementThatCannotBeWrittenWholeLeavesTheOldFile) {
    const std::string file = dir.file("store.json").string();
    std::string error;
    // Written before the limit is set, so there is a complete old file to lose.
    ASSERT_TRUE(replaceFile(file, "the old store", true, error));
    {
        testsupport::FileSizeLimit full(100);
        EXPECT_FALSE(replaceFile(file, std::string(1000, 'n'), true, error));
    }
    EXPECT_THAT(error, HasSubstr("too large"));
    EXPECT_EQ(testsupport::textOf(file), "the old store");
    // The temporary file of the failed replacement must be gone too, not only the old text kept.
    EXPECT_THAT(namesIn(dir.path()), testing::ElementsAre("store.json"));
}

}  // namespace
