/*
 * Checks dataFolderProblem() against real paths on disk: it answers with an empty string for a
 * folder it can create and write to, and with some text otherwise.
 */
#include <gmock/gmock.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "data_folder.h"

namespace fs = std::filesystem;

namespace {

TEST(DataFolder, AFolderThatCanBeMadeAndWrittenHasNoProblemAndKeepsNoProbe) {
    fs::path dir = fs::temp_directory_path() / ("pl-data-" + std::to_string(::getpid())) / "nested";
    EXPECT_EQ(dataFolderProblem(dir.string()), "");
    EXPECT_TRUE(fs::is_directory(dir));
    EXPECT_TRUE(fs::is_empty(dir));
    // Takes the parent too, since the call had to make both levels.
    fs::remove_all(dir.parent_path());
}

TEST(DataFolder, APlaceThatCannotHoldFilesIsAProblem) {
    fs::path file = fs::temp_directory_path() / ("pl-data-file-" + std::to_string(::getpid()));
    std::ofstream(file) << "a file, not a folder";
    // A device, a plain file, and a path that would need that file to be a folder.
    for (const std::string& bad : {std::string("/dev/null"), file.string(), file.string() + "/below"}) {
        SCOPED_TRACE(bad);
        EXPECT_NE(dataFolderProblem(bad), "");
    }
    fs::remove(file);
}

TEST(DataFolder, AReadOnlyFileSystemIsAProblem) {
    if (!fs::is_directory("/proc/self")) GTEST_SKIP() << "no /proc here";
    EXPECT_NE(dataFolderProblem("/proc/self"), "");  // read-only even for root
}

}  // namespace
