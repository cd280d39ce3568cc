#pragma once
// What a test plants where the game expects a plain file of its own: a link
// out of the folder (to a file, or to a name that is not there yet), a FIFO,
// a device, a folder. The game must leave each as it was, and the file a
// link leads to untouched (or not made).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

enum class Planted { LinkToFile, DanglingLink, Fifo, Device, Folder };

struct PlantedCase {
    const char* name;
    Planted what;
    const char* said;  // what the refusal says
};

inline std::vector<PlantedCase> plantedCases() {
    return {{"LinkToAFileOutside", Planted::LinkToFile, "symbolic link"},
            {"LinkToNothingYet", Planted::DanglingLink, "symbolic link"},
            {"Fifo", Planted::Fifo, "named pipe"},
            {"Device", Planted::Device, "device"},
            {"Folder", Planted::Folder, "folder"}};
}

inline void PrintTo(const PlantedCase& c, std::ostream* os) {
    *os << c.name;
}

inline std::string plantedName(const ::testing::TestParamInfo<PlantedCase>& info) {
    return info.param.name;
}

// The file outside the folder that the links lead to.
constexpr const char* kOutsideText = "not the game's\n";

inline std::string textOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Plants `what` at `path`; `outside` is where the links lead (a file
// holding kOutsideText, or for a dangling link nothing). False when this
// machine does not let the test make it (a device needs root).
inline bool plant(Planted what, const std::filesystem::path& path, const std::filesystem::path& outside) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::remove(outside, ec);
    switch (what) {
        case Planted::LinkToFile:
            std::ofstream(outside, std::ios::binary) << kOutsideText;
            fs::create_symlink(outside, path);
            return true;
        case Planted::DanglingLink:
            fs::create_symlink(outside, path);
            return true;
        case Planted::Fifo:
            return ::mkfifo(path.c_str(), 0600) == 0;
        case Planted::Device:
            return ::mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;  // a null device
        case Planted::Folder:
            fs::create_directories(path / "inside");
            return true;
    }
    return false;
}

// Still what was planted, and what it leads to as it was.
inline ::testing::AssertionResult stillAsPlanted(Planted what, const std::filesystem::path& path,
                                                 const std::filesystem::path& outside) {
    namespace fs = std::filesystem;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return ::testing::AssertionFailure() << path << " is gone";
    std::error_code ec;
    switch (what) {
        case Planted::LinkToFile:
            if (!S_ISLNK(st.st_mode)) return ::testing::AssertionFailure() << path << " is no longer a link";
            if (textOf(outside) != kOutsideText)
                return ::testing::AssertionFailure() << "the file outside was changed to '" << textOf(outside) << "'";
            break;
        case Planted::DanglingLink:
            if (!S_ISLNK(st.st_mode)) return ::testing::AssertionFailure() << path << " is no longer a link";
            if (fs::exists(outside, ec)) return ::testing::AssertionFailure() << "a file was made outside: " << outside;
            break;
        case Planted::Fifo:
            if (!S_ISFIFO(st.st_mode)) return ::testing::AssertionFailure() << path << " is no longer a FIFO";
            break;
        case Planted::Device:
            if (!S_ISCHR(st.st_mode)) return ::testing::AssertionFailure() << path << " is no longer a device";
            break;
        case Planted::Folder:
            if (!S_ISDIR(st.st_mode) || !fs::is_directory(path / "inside"))
                return ::testing::AssertionFailure() << path << " is no longer the folder it was";
            break;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace testsupport
