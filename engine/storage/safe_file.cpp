/*
 * Opens, reads, empties, replaces and tidies plain files over POSIX calls, and turns anything else
 * found at a path into a reason in words. The openers share one pattern: open without blocking,
 * check the open descriptor with refuseUnlessRegular(), then switch blocking back on. Reasons
 * travel in an `error` string, and its being empty carries meaning: nothing to object to or,
 * beside a descriptor of -1 when reading, no file there. A descriptor the openers return belongs
 * to the caller, while readRegularFile() closes its own.
 */
#include "engine/storage/safe_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/storage/file_replacement.h"

namespace engine {

namespace {

FileKind kindOf(mode_t mode) {
    if (S_ISREG(mode)) return FileKind::Regular;
    if (S_ISDIR(mode)) return FileKind::Folder;
    if (S_ISLNK(mode)) return FileKind::Link;
    if (S_ISFIFO(mode)) return FileKind::Fifo;
    if (S_ISCHR(mode) || S_ISBLK(mode)) return FileKind::Device;
    if (S_ISSOCK(mode)) return FileKind::Socket;
    return FileKind::Unknown;
}

// Why an open() failed, said for the file's kind where that is the cause.
std::string openFailure(const std::string& path, int err) {
    // O_NOFOLLOW makes open() fail on a link with ELOOP, whose system text speaks of too many
    // links, so the kind is looked up for a clearer reason. `err` is passed in by value because
    // this lookup can overwrite errno.
    const FileKind kind = fileKind(path);
    if (kind != FileKind::Regular && kind != FileKind::Missing) return refusal(kind);
    return std::strerror(err);
}

// Asks the descriptor, not the path, so the answer holds for the very file that was opened, even
// if the path is renamed or replaced meanwhile. On success `error` is left empty, which
// openForWriting() relies on to tell its two refusals apart.
bool refuseUnlessRegular(int fd, std::string& error) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = std::strerror(errno);
        return false;
    }
    error = refusal(kindOf(st.st_mode));
    return error.empty();
}

// Opened with O_NONBLOCK so that a FIFO slipped in after the check cannot
// hold the start; a regular file is then read and written as usual.
void blockAgain(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

}  // namespace

FileKind fileKind(const std::string& path) {
    struct stat st {};
    // ENOTDIR counts as missing: for "a/b" where "a" is a plain file there can be no "b". Other
    // failures, such as a folder that may not be searched, give Unknown, which refusal() turns
    // down.
    if (::lstat(path.c_str(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? FileKind::Missing : FileKind::Unknown;
    return kindOf(st.st_mode);
}

std::string refusal(FileKind kind) {
    switch (kind) {
        case FileKind::Missing:
        case FileKind::Regular:
            return {};
        case FileKind::Folder:
            return "it is a folder, not a plain file";
        case FileKind::Link:
            return "it is a symbolic link, which the game does not follow";
        case FileKind::Fifo:
            return "it is a named pipe (FIFO), not a plain file";
        case FileKind::Device:
            return "it is a device, not a plain file";
        case FileKind::Socket:
            return "it is a socket, not a plain file";
        case FileKind::Unknown:
            break;
    }
    return "it cannot be looked at, or is not a plain file";
}

int openForReading(const std::string& path, std::string& error) {
    error.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        if (errno != ENOENT && errno != ENOTDIR) error = openFailure(path, errno);
        return -1;
    }
    if (!refuseUnlessRegular(fd, error)) {
        ::close(fd);
        return -1;
    }
    blockAgain(fd);
    return fd;
}

FileRead readRegularFile(const std::string& path, std::size_t maxBytes, bool followLinks) {
    FileRead out;
    int fd = -1;
    if (followLinks) {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0 && errno != ENOENT && errno != ENOTDIR) out.error = std::strerror(errno);
        if (fd >= 0 && !refuseUnlessRegular(fd, out.error)) {
            ::close(fd);
            fd = -1;
        }
        if (fd >= 0) blockAgain(fd);
    } else {
        fd = openForReading(path, out.error);
    }
    if (fd < 0) {
        out.state = out.error.empty() ? FileRead::State::Missing : FileRead::State::Refused;
        return out;
    }
    // Closes the descriptor and drops the bytes already read, so a refused result carries no part
    // of a file.
    auto refuse = [&](std::string why) {
        ::close(fd);
        out.bytes.clear();
        out.state = FileRead::State::Refused;
        out.error = std::move(why);
        return out;
    };
    const std::string tooLarge = "it is larger than " + std::to_string(maxBytes) + " bytes";
    struct stat st {};
    if (::fstat(fd, &st) == 0 && static_cast<std::uintmax_t>(st.st_size) > maxBytes) return refuse(tooLarge);
    out.bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t have = 0;
    for (;;) {
        // One byte past the end: a file that grew while being read shows it.
        if (out.bytes.size() < have + 1) out.bytes.resize(std::min(maxBytes + 1, have + 65536));
        // With maxBytes 100, a 100-byte file gets room for 101, the next read returns 0 and it is
        // accepted. Had it grown to 101 bytes, `have` would be 101 with the buffer unable to grow
        // past that, and it is refused as too large.
        if (out.bytes.size() <= have) return refuse(tooLarge);
        const ssize_t n = ::read(fd, out.bytes.data() + have, out.bytes.size() - have);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return refuse(std::strerror(errno));
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
    }
    ::close(fd);
    out.bytes.resize(have);
    out.state = FileRead::State::Found;
    return out;
}

int openForWriting(const std::string& path, bool append, std::string& error) {
    error = refusal(fileKind(path));  // before open(): opening a device can already do something
    if (!error.empty()) return -1;
    // No O_TRUNC here: ftruncate() empties the file after the checks below, since truncating at
    // open would already have wiped a file that is then refused.
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | (append ? O_APPEND : 0);
    const int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) {
        error = openFailure(path, errno);
        return -1;
    }
    struct stat st {};
    if (!refuseUnlessRegular(fd, error) || (::fstat(fd, &st) == 0 && st.st_nlink > 1)) {
        if (error.empty()) error = "it has other names (hard links), which writing it would change too";
        ::close(fd);
        return -1;
    }
    if (!append && ::ftruncate(fd, 0) != 0) {
        error = std::strerror(errno);
        ::close(fd);
        return -1;
    }
    blockAgain(fd);
    return fd;
}

bool replaceFile(const std::string& target, std::string_view bytes, bool flushToDisk, std::string& error) {
    FileReplacement file;
    const bool ok = file.begin(target) && file.write(bytes) && file.commit(flushToDisk);
    error = file.error();
    return ok;
}

void removeStaleTemporaries(const std::string& folder) {
#if !defined(__EMSCRIPTEN__)  // one process in the browser
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        // "<name>.tmp-<pid>-<run>-<n>", as FileReplacement names them.
        const std::string name = entry->d_name;
        // For "log.txt.tmp-4211-7-1" the last ".tmp-" is found, and strtol() reads 4211 and stops
        // at the '-'. A name without digits there, or with no '-' after them, is not taken for a
        // temporary file and stays.
        const std::size_t at = name.rfind(".tmp-");
        if (at == std::string::npos) continue;
        const char* rest = name.c_str() + at + 5;
        char* end = nullptr;
        const long pid = std::strtol(rest, &end, 10);
        if (end == rest || *end != '-' || pid <= 0 || pid == ::getpid()) continue;
        // Signal 0 delivers nothing and just tests for the process: ESRCH means it is gone, while
        // EPERM means it exists under another user.
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;  // still running, or not ours to ask
        // A minute old at least: a process of another PID namespace sharing
        // the folder may be writing it right now.
        const std::string path = (folder.empty() ? std::string(".") : folder) + "/" + name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_mtime < ::time(nullptr) - 60)
            ::unlink(path.c_str());
    }
    ::closedir(dir);
#else
    (void)folder;
#endif
}

}  // namespace engine
