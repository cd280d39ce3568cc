/*
 * Checks the function that tries out a data folder: an empty string means the folder can be used,
 * other text tells the problem. Folders and files made under the temporary directory carry the
 * process id, so test processes running side by side don't share them, and each test removes its
 * own.
 */
#include <gmock/gmock.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "apps/portlumen/cli/data_folder.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/planted_files.h"

namespace fs = std::filesystem;

namespace {

TEST(DataFolder, AFolderThatCanBeMadeAndWrittenHasNoProblemAndKeepsNoProbe) {
    fs::path dir = fs::temp_directory_path() / ("pl-data-" + std::to_string(::getpid())) / "nested";
    // Neither `nested` nor its parent is made beforehand, so the call has to create both levels.
    EXPECT_EQ(dataFolderProblem(dir.string()), "");
    EXPECT_TRUE(fs::is_directory(dir));
    EXPECT_TRUE(fs::is_empty(dir));
    fs::remove_all(dir.parent_path());
}

TEST(DataFolder, APlaceThatCannotHoldFilesIsAProblem) {
    fs::path file = fs::temp_directory_path() / ("pl-data-file-" + std::to_string(::getpid()));
    std::ofstream(file) << "a file, not a folder";
    // A device, a plain file and a path below a plain file: none of them can be made a folder.
    for (const std::string& bad : {std::string("/dev/null"), file.string(), file.string() + "/below"}) {
        SCOPED_TRACE(bad);
        EXPECT_NE(dataFolderProblem(bad), "");
    }
    fs::remove(file);
}

// The probe's name of before, planted as a link out of the folder: the
// probe neither truncates nor writes what it leads to.
TEST(DataFolder, ALinkPlantedWhereTheProbeGoesIsNotWrittenThrough) {
    fs::path dir = fs::temp_directory_path() / ("pl-data-link-" + std::to_string(::getpid()));
    fs::create_directories(dir / "data");
    std::ofstream(dir / "outside") << testsupport::kOutsideText;
    fs::create_symlink(dir / "outside", dir / "data" / (".write-test-" + std::to_string(::getpid())));
    EXPECT_EQ(dataFolderProblem((dir / "data").string()), "");
    EXPECT_EQ(testsupport::textOf(dir / "outside"), testsupport::kOutsideText);
    // The one entry left is the planted link itself, so a second would be a leftover probe.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "data"), fs::directory_iterator()), 1) << "no probe left";
    fs::remove_all(dir);
}

TEST(DataFolder, AFullDiskIsAProblem) {
    fs::path dir = fs::temp_directory_path() / ("pl-data-full-" + std::to_string(::getpid()));
    std::string problem;
    {
        testsupport::FileSizeLimit full(0);
        problem = dataFolderProblem(dir.string());
    }
    EXPECT_EQ(problem, "File too large");
    // The folder was still made, and the failed write must leave no probe file in it.
    EXPECT_TRUE(fs::is_empty(dir));
    fs::remove_all(dir);
}

TEST(DataFolder, AReadOnlyFileSystemIsAProblem) {
    if (!fs::is_directory("/proc/self")) GTEST_SKIP() << "no /proc here";
    EXPECT_NE(dataFolderProblem("/proc/self"), "");  // read-only even for root
}

}  // namespace
