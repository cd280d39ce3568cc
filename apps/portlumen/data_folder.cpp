/*
 * Tests the folder by doing what the game will need: it makes the folder, writes and syncs a small
 * probe file, then removes it. The process id in the probe's name keeps two running games from
 * using the same file.
 */
#include "data_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

std::string dataFolderProblem(const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return ec.message();
    if (!std::filesystem::is_directory(folder, ec)) return "not a folder";
    std::string probe = folder + "/.write-test-" + std::to_string(::getpid());
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return std::strerror(errno);
    // One byte needs a block of its own: a full disk says so here.
    bool ok = ::write(fd, "x", 1) == 1 && ::fsync(fd) == 0;
    // Saved now, because close and unlink may change errno.
    int err = errno;
    ::close(fd);
    ::unlink(probe.c_str());
    return ok ? std::string() : std::strerror(err);
}
